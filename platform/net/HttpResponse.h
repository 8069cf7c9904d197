#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/net/HttpRequest.h"

namespace engine {

// The answer to a request. Succeeded means the exchange completed with a
// 2xx status; otherwise the error text says why (the transfer's error, or
// "HTTP status N" for an answer with another status, whose body is still
// kept). The body is bytes, not terminated by a NUL.
class HttpResponse : public Ref {
public:
    static HttpResponse* create(HttpRequest* request);
    bool init(HttpRequest* request);

    HttpRequest* getHttpRequest() const { return m_request.get(); }
    bool isSucceed() const { return m_succeed; }
    void setSucceed(bool succeed) { m_succeed = succeed; }
    // 0 when no answer came (refused, unreachable).
    long getResponseCode() const { return m_code; }
    void setResponseCode(long code) { m_code = code; }
    const std::vector<char>& getResponseData() const { return m_body; }
    void setResponseData(std::vector<char> body) { m_body = std::move(body); }
    // The body as text (bytes as they came, with any NUL inside).
    std::string getResponseText() const { return std::string(m_body.begin(), m_body.end()); }
    const std::string& getErrorBuffer() const { return m_error; }
    void setErrorBuffer(const std::string& error) { m_error = error; }

private:
    RefPtr<HttpRequest> m_request;
    bool m_succeed = false;
    long m_code = 0;
    std::vector<char> m_body;
    std::string m_error;
};

}  // namespace engine
