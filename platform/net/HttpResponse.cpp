/*
 * Creates a response that retains its request, so the call-back can read it.
 */
#include "platform/net/HttpResponse.h"

namespace engine {

HttpResponse* HttpResponse::create(HttpRequest* request) {
    return engine::create<HttpResponse>(request);
}

bool HttpResponse::init(HttpRequest* request) {
    m_request = request;
    return true;
}

}  // namespace engine
