#include "Client/WebRequest.h"

#include <algorithm>
#include <iterator>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/WebSettings.h"
#include "Model/GameEvent.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kGetMethods[] = {
    "getDataCheck", "getTimeZone", "testTherd",          "GetActSceneNotice",   "GetSpireNotice",
    "GetPvPNotice", "GetGBNotice", "GetOperationNotice", "getGuildBattleBoard", "getGuildBattleState",
};

// What the answer's call-back needs: the handler, its target held until it
// has run, and the ticket, known only once the overlay opened after the
// request was handed over.
struct Pending {
    WebRequest::Handler handler;
    engine::RefPtr<engine::Ref> keepAlive;
    int ticket = Transferring::kNoTicket;
};

// The error text of a transfer names the host it could not reach; the
// entry host is a setting and stays out of the log like the others.
std::string withoutEntryHost(std::string text) {
    std::string host = WebSettings::entryHost();
    host = host.substr(0, host.find(':'));
    const std::string stand = "(entry host)";
    for (size_t at = text.find(host); !host.empty() && at != std::string::npos; at = text.find(host, at)) {
        text.replace(at, host.size(), stand);
        at += stand.size();
    }
    return text;
}

}  // namespace

WebRequest::WebRequest(Host host, const std::string& service, const std::string& method)
    : m_ticket(Transferring::kNoTicket) {
    m_url = "http://" + hostName(host) + "/" + service + "/" + method;
    m_post = !isGetMethod(method);
}

void WebRequest::receive(engine::HttpResponse* response, int ticket, const Handler& handler) {
    if (!response) return;
    WebAnswer answer(response, ticket);
    if (!answer.tag().empty()) engine::log("%s completed", answer.tag().c_str());
    engine::log("response code: %d", static_cast<int>(answer.code()));
    if (answer.failed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", withoutEntryHost(response->getErrorBuffer()).c_str());
        answer.closeOverlay(false);
    } else if (handler) {
        std::string error;
        if (!WebAnswer::parse(response->getResponseText(), answer.document(), error))
            engine::log("answer is not XML: %s", error.c_str());
    }
    if (handler) handler(answer);
    answer.finish();
}

WebRequest WebRequest::dataFile(const std::string& file) {
    WebRequest request;
    request.m_ticket = Transferring::kNoTicket;
    request.m_url = "http://" + hostName(Host::Game) + "/data/" + file;
    request.m_post = false;
    request.m_tag = file;
    return request;
}

WebRequest& WebRequest::field(const std::string& name, const std::string& value) {
    m_form.add(name, value);
    return *this;
}

WebRequest& WebRequest::field(const std::string& name, int value) {
    m_form.add(name, value);
    return *this;
}

WebRequest& WebRequest::overlay(engine::Node* node, std::shared_ptr<GameEvent> retry, bool addToNode) {
    m_openOverlay = true;
    m_overlayNode = node;
    m_overlayOnRunningScene = false;
    m_addToNode = addToNode;
    m_retry = std::move(retry);
    return *this;
}

WebRequest& WebRequest::overlayOnRunningScene(std::shared_ptr<GameEvent> retry) {
    overlay(nullptr, std::move(retry), true);
    m_overlayOnRunningScene = true;
    return *this;
}

WebRequest& WebRequest::ticket(int ticket) {
    m_openOverlay = false;
    m_ticket = ticket;
    return *this;
}

int WebRequest::send(engine::Ref* keepAlive, Handler handler) const {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl(m_url);
    request->setRequestType(m_post ? engine::HttpRequest::Type::Post : engine::HttpRequest::Type::Get);
    if (m_post) request->setRequestData(m_form.str());
    request->setTag(m_tag);
    auto pending = std::make_shared<Pending>();
    pending->handler = std::move(handler);
    pending->keepAlive = keepAlive;
    request->setResponseCallback(
        engine::HttpRequest::Callback(std::function<void(engine::HttpClient*, engine::HttpResponse*)>(
            [pending](engine::HttpClient*, engine::HttpResponse* response) {
                receive(response, pending->ticket, pending->handler);
            })));
    engine::HttpClient::getInstance()->send(request);

    if (m_openOverlay) {
        engine::Node* node = m_overlayOnRunningScene ? engine::Director::getInstance()->getRunningScene()
                                                     : m_overlayNode.get();
        pending->ticket = Transferring::onTransferring(node, m_addToNode, m_retry);
    } else {
        pending->ticket = m_ticket;
    }
    return pending->ticket;
}

int WebRequest::send() const {
    return send(nullptr, nullptr);
}

std::string WebRequest::hostName(Host host) {
    if (host == Host::Entry) return WebSettings::entryHost() + kEntryPrefix;
    return ClientLogic::s_myDomain;
}

bool WebRequest::isGetMethod(const std::string& method) {
    return std::find(std::begin(kGetMethods), std::end(kGetMethods), method) != std::end(kGetMethods);
}
