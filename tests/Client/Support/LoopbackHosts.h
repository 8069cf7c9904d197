#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// The entry service and the game server on one loopback port, reached by
// libcurl: answers by path (404 for a path without one), and every
// request's path and decoded form fields in arrival order.
class LoopbackHosts {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    LoopbackHosts();
    ~LoopbackHosts();
    LoopbackHosts(const LoopbackHosts&) = delete;
    LoopbackHosts& operator=(const LoopbackHosts&) = delete;

    std::string host() const { return "127.0.0.1:" + std::to_string(m_port); }
    void answer(const std::string& path, const std::string& body);
    std::vector<std::string> paths();
    // The fields of the last request to the path.
    Fields fieldsOf(const std::string& path);

private:
    static Fields decode(const std::string& body);

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::pair<std::string, Fields>> m_received;
    std::map<std::string, std::string> m_answers;
};
