#pragma once

#include <map>
#include <memory>

#include "platform/base/RefPtr.h"
#include "platform/net/HttpBackend.h"
#include "platform/net/HttpRequest.h"

namespace engine {

// The asynchronous HTTP client. send() hands the request to the back end
// (libcurl on a worker thread unless a test installs another) and returns
// at once; the call-back runs exactly once, on the main thread, inside a
// later frame (the director's main-thread queue), never inside send().
// The client has no time-out of its own and logs nothing: request bodies
// carry signatures and ids. Everything but the back end's I/O runs on the
// main thread.
class HttpClient {
public:
    static HttpClient* getInstance();

    void send(HttpRequest* request);
    // Requests sent whose call-back has not run yet.
    size_t pendingCount() const { return m_pending.size(); }

    void setBackend(std::shared_ptr<HttpBackend> backend);
    HttpBackend* getBackend() const { return m_backend.get(); }

    // Tests: forgets pending requests (their targets are released, their
    // call-backs never run) and goes back to libcurl.
    void reset();

private:
    HttpClient();
    void complete(const HttpResult& result);

    std::shared_ptr<HttpBackend> m_backend;
    std::map<unsigned long, RefPtr<HttpRequest>> m_pending;
    // Never reused, so a late result of a forgotten request matches nothing.
    unsigned long m_nextId = 0;
};

}  // namespace engine
