/*
 * Runs a RelayServer in a background thread that polls until told to stop, while the test thread
 * reads the port and the log. The log lines are the shared state, guarded by a mutex. The relay is
 * started before the thread exists, so started() and port() are settled when the constructor
 * returns.
 */
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetWork/RelayServer.h"

// A relay on its own thread on a free port of 127.0.0.1, polled every few
// milliseconds, with its log lines kept for the test.
class RelayThread {
public:
    explicit RelayThread(const std::function<void(RelayServer::Options&)>& adjust = nullptr) {
        RelayServer::Options options;
        options.bindHost = "127.0.0.1";
        // Port 0 lets the system pick a free port; the real one is read back after start().
        options.port = 0;
        options.timeoutMs = 400;
        options.log = [this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        };
        if (adjust) adjust(options);
        m_relay = std::make_unique<RelayServer>(options);
        m_started = m_relay->start();
        m_port = m_relay->port();
        m_thread = std::thread([this] {
            while (!m_stop) m_relay->poll(2);
            // Shutdown runs on the polling thread, after its last poll.
            m_relay->shutdown();
        });
    }
    ~RelayThread() { stop(); }

    void stop() {
        m_stop = true;
        // The joinable check makes a second call harmless, so a test may stop the relay before the
        // destructor does.
        if (m_thread.joinable()) m_thread.join();
    }
    bool started() const { return m_started; }
    int port() const { return m_port; }
    bool logged(const std::string& text) { return count(text) > 0; }
    int count(const std::string& text) {
        int found = 0;
        // Counts matching lines, not occurrences, in a copy taken under the lock.
        for (const auto& line : lines()) found += line.find(text) != std::string::npos;
        return found;
    }
    std::vector<std::string> lines() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    std::unique_ptr<RelayServer> m_relay;
    bool m_started = false;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
