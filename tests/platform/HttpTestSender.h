#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/net/HttpResponse.h"

namespace httptest {

// One call-back as the sender saw it.
struct Answer {
    std::string tag;
    bool succeed;
    long code;
    std::string body;
    std::string error;
    std::thread::id thread;
};

// A sender as the screens are: its answers come to a member function.
class Sender : public engine::Ref {
public:
    bool init() { return true; }
    void onAnswer(engine::HttpClient*, engine::HttpResponse* response) {
        const std::vector<char>& body = response->getResponseData();
        m_answers.push_back(Answer{response->getHttpRequest()->getTag(), response->isSucceed(),
                                   response->getResponseCode(), std::string(body.begin(), body.end()),
                                   response->getErrorBuffer(), std::this_thread::get_id()});
    }
    std::vector<Answer> m_answers;
};

// Sends through the shared client; a body makes it a POST.
inline void send(Sender* sender, const std::string& url, const std::string& tag,
                 const std::string* body = nullptr) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(url);
    request->setTag(tag);
    if (body) {
        request->setRequestType(engine::HttpRequest::Type::Post);
        request->setRequestData(body->data(), body->size());
    }
    request->setResponseCallback(sender, &Sender::onAnswer);
    engine::HttpClient::getInstance()->send(request);
}

}  // namespace httptest
