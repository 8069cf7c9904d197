#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/net/HttpBackend.h"

namespace engine {

// libcurl on one worker thread, started with the first request. Transfers
// run side by side (a multi handle), so a slow answer holds up no other
// request. No time-out is set. Destroying the back end stops the worker
// and abandons the transfers still running; their results never come.
class CurlHttpBackend : public HttpBackend {
public:
    CurlHttpBackend();
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(const HttpJob& job, Done done) override;

private:
    struct Transfer;

    void workerLoop();
    void addTransfer(HttpJob job, Done done);
    void finishTransfers();

    void* m_multi = nullptr;
    std::mutex m_mutex;
    std::deque<std::pair<HttpJob, Done>> m_incoming;
    bool m_stopping = false;
    std::thread m_worker;
    // The worker's own: transfers by easy handle.
    std::map<void*, std::unique_ptr<Transfer>> m_transfers;
};

}  // namespace engine
