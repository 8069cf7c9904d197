/*
 * Sends requests through the current back end and brings each result back to the main thread.
 * send() copies the request into a plain HttpJob and files the request under a fresh id; the done
 * call-back posts the result to MainThreadQueue, and complete() matches the id, builds the
 * response and delivers it.
 */
#include "platform/net/HttpClient.h"

#include "platform/director/MainThreadQueue.h"
#include "platform/net/CurlHttpBackend.h"
#include "platform/net/HttpResponse.h"

namespace engine {

HttpClient* HttpClient::getInstance() {
    // The queue is made first so that it outlives the client's worker.
    MainThreadQueue::getInstance();
    static HttpClient s_instance;
    return &s_instance;
}

HttpClient::HttpClient() : m_backend(std::make_shared<CurlHttpBackend>()) {}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    HttpJob job;
    job.id = ++m_nextId;
    job.url = request->getUrl();
    job.post = request->getRequestType() == HttpRequest::Type::Post;
    job.body = request->getRequestData();
    // Filed before start(), as a back end may call done before start() returns.
    m_pending[job.id] = request;
    m_backend->start(job, [](HttpResult result) {
        MainThreadQueue::getInstance()->post(
            [result = std::move(result)]() { HttpClient::getInstance()->complete(result); });
    });
}

void HttpClient::complete(const HttpResult& result) {
    auto found = m_pending.find(result.id);
    if (found == m_pending.end()) return;
    RefPtr<HttpRequest> request = found->second;
    // Removed before delivery, so the call-back no longer sees this request as pending; the local
    // RefPtr keeps it alive meanwhile.
    m_pending.erase(found);
    RefPtr<HttpResponse> response(HttpResponse::create(request.get()));
    response->setSucceed(result.succeed);
    response->setResponseCode(result.code);
    response->setResponseData(result.body);
    response->setErrorBuffer(result.error);
    request->deliver(this, response.get());
}

void HttpClient::setBackend(std::shared_ptr<HttpBackend> backend) {
    // Null is ignored, so send() has a back end to call.
    if (backend) m_backend = std::move(backend);
}

void HttpClient::reset() {
    m_pending.clear();
    m_backend = std::make_shared<CurlHttpBackend>();
}

}  // namespace engine
