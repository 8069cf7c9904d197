#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// What a back end is given: plain data, so that a worker thread never
// touches the engine's reference counts.
struct HttpJob {
    unsigned long id = 0;
    std::string url;
    bool post = false;
    std::string body;
};

struct HttpResult {
    unsigned long id = 0;
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
};

// Carries requests out for the HTTP client: libcurl (CurlHttpBackend) or a
// script for tests (ScriptedHttpBackend).
class HttpBackend {
public:
    // Called once per job, from any thread; the client moves the result to
    // the main thread.
    using Done = std::function<void(HttpResult)>;

    virtual ~HttpBackend() = default;
    virtual void start(const HttpJob& job, Done done) = 0;
};

}  // namespace engine
