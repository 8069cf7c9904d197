/*
 * Stores the call-back with a reference to its target and releases both on delivery.
 */
#include "platform/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return engine::create<HttpRequest>();
}

void HttpRequest::setResponseCallback(const Callback& callback) {
    m_callback = callback;
    m_target = callback.targetRef();
}

// Members are cleared before the call, so the call-back can set a new one on this request.
void HttpRequest::deliver(HttpClient* client, HttpResponse* response) {
    Callback callback = m_callback;
    RefPtr<Ref> target = m_target;
    m_callback = Callback();
    m_target = nullptr;
    callback(client, response);
}

}  // namespace engine
