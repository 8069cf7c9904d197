/*
 * Runs an HTTP server on a thread of its own and plays the game's hosts for a test. The test
 * registers a body for each path, lets the client send its requests, then asks which paths and
 * form fields arrived. Answers and the record of requests are shared between the server's thread
 * and the test's, so both sides take the mutex to touch them.
 */
#include "Client/Support/LoopbackHosts.h"

#include <chrono>

LoopbackHosts::LoopbackHosts() {
    // One worker, one request a connection: served in the order sent.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(1); };
    m_server.set_keep_alive_max_count(1);
    auto serve = [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Recorded before the lookup, so a request that ends in 404 still appears in paths().
        m_received.push_back({request.path, decode(request.body)});
        auto found = m_answers.find(request.path);
        if (found == m_answers.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second, "text/xml; charset=utf-8");
    };
    m_server.Post(R"(/.*)", serve);
    m_server.Get(R"(/.*)", serve);
    // The system picks a free port, and it is known before the thread starts to listen.
    m_port = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Stopping makes the listen call return; without it the join would wait forever.
LoopbackHosts::~LoopbackHosts() {
    m_server.stop();
    m_thread.join();
}

void LoopbackHosts::answer(const std::string& path, const std::string& body) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[path] = body;
}

std::vector<std::string> LoopbackHosts::paths() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> paths;
    for (const auto& r : m_received) paths.push_back(r.first);
    return paths;
}

LoopbackHosts::Fields LoopbackHosts::fieldsOf(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    Fields fields;
    // No early exit: a later request to the same path overwrites the earlier one, so the last
    // wins. With no match the result is empty.
    for (const auto& r : m_received)
        if (r.first == path) fields = r.second;
    return fields;
}

// Splits a form body at '&' and each piece at its first '=', turning '+' and percent codes back
// into characters. "uid=10001&name=a+b&flag" gives uid "10001", name "a b" and flag with an empty
// value. Order and duplicates are kept.
LoopbackHosts::Fields LoopbackHosts::decode(const std::string& body) {
    Fields fields;
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        size_t equals = pair.find('=');
        fields.emplace_back(
            httplib::detail::decode_url(pair.substr(0, equals), true),
            equals == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(equals + 1), true));
        start = end + 1;
    }
    return fields;
}
