/*
 * Answers requests from a table keyed by URL, logs each one before answering, and parks those
 * whose URL is held. A parked request looks up its answer on release, so it gets what is set by
 * then.
 */
#include "HubBackend.h"

#include <utility>

using engine::HttpJob;
using engine::HttpResult;

void HubBackend::setAnswer(const std::string& url, const std::string& document) {
    HttpResult result;
    result.succeed = true;
    result.code = 200;
    result.body.assign(document.begin(), document.end());
    m_answers[url] = result;
}

void HubBackend::setFailure(const std::string& url) {
    HttpResult result;
    result.error = "refused";
    m_answers[url] = result;
}

HttpResult HubBackend::answerFor(const HttpJob& job) const {
    HttpResult result;
    auto found = m_answers.find(job.url);
    if (found == m_answers.end()) {
        result.code = 404;
        result.error = "no scripted answer";
    } else {
        result = found->second;
    }
    result.id = job.id;
    return result;
}

void HubBackend::start(const HttpJob& job, Done done) {
    m_sent.push_back(Sent{job.url, job.post, job.body});
    if (m_held.count(job.url)) {
        m_waiting.emplace_back(job, std::move(done));
        return;
    }
    done(answerFor(job));
}

void HubBackend::release(const std::string& url) {
    // Unheld first, so a request made from within a callback is answered directly. The list is
    // swapped out because such a callback may also add to m_waiting during the loop.
    m_held.erase(url);
    std::vector<std::pair<HttpJob, Done>> waiting;
    waiting.swap(m_waiting);
    for (auto& [job, done] : waiting) {
        if (job.url == url) {
            done(answerFor(job));
        } else {
            m_waiting.emplace_back(job, std::move(done));
        }
    }
}
