#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One web request: URL, GET or POST, body bytes, tag, and the call-back
// (a member function of the sender taking the client and the response).
// The request retains the call-back's target from setResponseCallback
// until the call-back has run, so a screen that leaves before its answer
// still gets it safely.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };
    using Callback = Selector<HttpClient*, HttpResponse*>;

    static HttpRequest* create();
    bool init() { return true; }

    void setUrl(const std::string& url) { m_url = url; }
    const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    Type getRequestType() const { return m_type; }
    // The bytes sent as the body of a POST (ignored for GET).
    void setRequestData(const char* data, size_t size) { m_body.assign(data, size); }
    void setRequestData(const std::string& body) { m_body = body; }
    const std::string& getRequestData() const { return m_body; }
    void setTag(const std::string& tag) { m_tag = tag; }
    const std::string& getTag() const { return m_tag; }

    void setResponseCallback(const Callback& callback);
    template <class Object, class Class>
    void setResponseCallback(Object* target, void (Class::*method)(HttpClient*, HttpResponse*)) {
        setResponseCallback(Callback(target, method));
    }
    Ref* getTarget() const { return m_target.get(); }

    // Runs the call-back once, then lets go of its target.
    void deliver(HttpClient* client, HttpResponse* response);

private:
    std::string m_url;
    Type m_type = Type::Get;
    std::string m_body;
    std::string m_tag;
    Callback m_callback;
    RefPtr<Ref> m_target;
};

}  // namespace engine
