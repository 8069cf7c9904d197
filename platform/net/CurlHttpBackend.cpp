/*
 * Runs HTTP jobs on a single worker thread with a libcurl multi handle. start() queues a job under
 * the mutex and wakes the worker, which moves it into a Transfer, drives all transfers together
 * and calls each job's done on the worker thread as it finishes. The mutex guards the incoming
 * queue and the stop flag; the transfer map belongs to the worker and needs no lock.
 */
#include "platform/net/CurlHttpBackend.h"

#include <curl/curl.h>

#include <string>

namespace engine {
namespace {

// May run many times per answer, each call adding a piece. Returning anything but the full byte
// count makes libcurl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* body) {
    static_cast<std::vector<char>*>(body)->insert(static_cast<std::vector<char>*>(body)->end(), data,
                                                  data + size * count);
    return size * count;
}

CURLM* multiOf(void* handle) {
    return static_cast<CURLM*>(handle);
}

}  // namespace

struct CurlHttpBackend::Transfer {
    HttpJob job;
    Done done;
    CURL* easy = nullptr;
    std::vector<char> body;
    char error[CURL_ERROR_SIZE] = {};
};

CurlHttpBackend::CurlHttpBackend() {
    // Once per process, on the main thread (curl_global_init is not
    // thread-safe).
    static const bool s_initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)s_initialised;
    m_multi = curl_multi_init();
}

CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // The thread exists only if a job was ever started. It must be joined before the multi handle
    // is freed, since it uses that handle to the end.
    if (m_worker.joinable()) {
        curl_multi_wakeup(multiOf(m_multi));
        m_worker.join();
    }
    curl_multi_cleanup(multiOf(m_multi));
}

void CurlHttpBackend::start(const HttpJob& job, Done done) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.emplace_back(job, std::move(done));
        // Checked under the lock, so two simultaneous first calls cannot start two workers.
        if (!m_worker.joinable()) m_worker = std::thread(&CurlHttpBackend::workerLoop, this);
    }
    // Cuts the worker's poll short. A wake-up sent before the poll begins is kept for it, so a job
    // queued just then does not wait.
    curl_multi_wakeup(multiOf(m_multi));
}

void CurlHttpBackend::workerLoop() {
    while (true) {
        std::deque<std::pair<HttpJob, Done>> jobs;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) break;
            // Taking the whole queue at once keeps the lock short; libcurl then works without
            // blocking start().
            jobs.swap(m_incoming);
        }
        for (auto& [job, done] : jobs) addTransfer(std::move(job), std::move(done));
        int running = 0;
        curl_multi_perform(multiOf(m_multi), &running);
        finishTransfers();
        // Sleeps until a socket is ready, a wake-up comes or a second passes.
        curl_multi_poll(multiOf(m_multi), nullptr, 0, 1000, nullptr);
    }
    for (auto& entry : m_transfers) {
        curl_multi_remove_handle(multiOf(m_multi), entry.first);
        curl_easy_cleanup(entry.first);
    }
    m_transfers.clear();
}

void CurlHttpBackend::addTransfer(HttpJob job, Done done) {
    // On the heap because libcurl keeps pointers to body and error; moving the unique_ptr into the
    // map leaves those addresses valid.
    auto transfer = std::make_unique<Transfer>();
    transfer->job = std::move(job);
    transfer->done = std::move(done);
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    if (transfer->job.post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Must come before COPYPOSTFIELDS, which copies this many bytes; without it the copy would
        // stop at the first NUL.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->job.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, transfer->job.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(multiOf(m_multi), easy);
    m_transfers[easy] = std::move(transfer);
}

void CurlHttpBackend::finishTransfers() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(m_multi), &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = m_transfers.find(message->easy_handle);
        if (found == m_transfers.end()) continue;
        Transfer& transfer = *found->second;
        HttpResult result;
        result.id = transfer.job.id;
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &result.code);
        CURLcode code = message->data.result;
        // A 404 is a completed transfer (CURLE_OK) but no success: the error becomes "HTTP status
        // 404" and the body is kept.
        result.succeed = code == CURLE_OK && result.code >= 200 && result.code < 300;
        if (code != CURLE_OK) {
            result.error = transfer.error[0] ? transfer.error : curl_easy_strerror(code);
        } else if (!result.succeed) {
            result.error = "HTTP status " + std::to_string(result.code);
        }
        result.body = std::move(transfer.body);
        curl_multi_remove_handle(multiOf(m_multi), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        // Moved out first because erasing the entry destroys the Transfer that holds it.
        Done done = std::move(transfer.done);
        m_transfers.erase(found);
        done(std::move(result));
    }
}

}  // namespace engine
