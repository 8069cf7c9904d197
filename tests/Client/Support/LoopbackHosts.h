#pragma once

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The entry service and the game server on one loopback port, reached
// through libcurl: answers by path (404 for any other), and every request's
// path and decoded form fields, in arrival order.
class LoopbackHosts {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    LoopbackHosts() {
        // One worker, one request a connection: served in the order sent.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(1); };
        m_server.set_keep_alive_max_count(1);
        auto serve = [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_received.emplace_back(request.path, decode(request.body));
            auto found = m_answers.find(request.path);
            if (found == m_answers.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "text/xml; charset=utf-8");
        };
        m_server.Post(R"(/.*)", serve);
        m_server.Get(R"(/.*)", serve);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackHosts() {
        m_server.stop();
        m_thread.join();
    }
    LoopbackHosts(const LoopbackHosts&) = delete;
    LoopbackHosts& operator=(const LoopbackHosts&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    void answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers[path] = body;
    }
    // The fields of every request to the path, oldest first.
    std::vector<Fields> fieldsTo(const std::string& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<Fields> sent;
        for (const auto& [received, fields] : m_received)
            if (received == path) sent.push_back(fields);
        return sent;
    }
    // The fields of the last request to the path.
    Fields fieldsOf(const std::string& path) {
        std::vector<Fields> sent = fieldsTo(path);
        return sent.empty() ? Fields() : sent.back();
    }
    // Every request's path, in arrival order.
    std::vector<std::string> paths() {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> paths;
        for (const auto& received : m_received) paths.push_back(received.first);
        return paths;
    }

    static Fields decode(const std::string& body) {
        Fields fields;
        size_t start = 0;
        while (start < body.size()) {
            size_t end = body.find('&', start);
            if (end == std::string::npos) end = body.size();
            std::string pair = body.substr(start, end - start);
            size_t equals = pair.find('=');
            fields.emplace_back(httplib::detail::decode_url(pair.substr(0, equals), true),
                                equals == std::string::npos
                                    ? ""
                                    : httplib::detail::decode_url(pair.substr(equals + 1), true));
            start = end + 1;
        }
        return fields;
    }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, Fields>> m_received;
    std::map<std::string, std::string> m_answers;
};
