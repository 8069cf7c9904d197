/*
 * Sends form POSTs to the game host and offers the two steps a response call-back needs: arrived
 * logs the response and tells whether it succeeded, then parse turns its text into XML. No state
 * is kept between calls.
 */
#include "Client/CommonUI/GameRequest.h"

#include <tinyxml.h>

#include "Client/ClientLogic.h"
#include "platform/base/Log.h"
#include "platform/files/XmlText.h"
#include "platform/net/HttpClient.h"

// The host is read from ClientLogic on each call, so a changed host applies from the next request
// on. The path comes without a leading slash, as the slash is added here.
void GameRequest::post(const std::string& path, const engine::HttpForm& form,
                       const engine::HttpRequest::Callback& callback) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setUrl("http://" + ClientLogic::s_myDomain + "/" + path);
    request->setRequestType(engine::HttpRequest::Type::Post);
    request->setRequestData(form.str());
    request->setResponseCallback(callback);
    engine::HttpClient::getInstance()->send(request);
}

// A null response returns false before anything is logged; a request with an empty tag only skips
// the "completed" line.
bool GameRequest::arrived(engine::HttpResponse* response) {
    if (!response) return false;
    if (engine::HttpRequest* request = response->getHttpRequest()) {
        if (!request->getTag().empty()) engine::log("%s completed", request->getTag().c_str());
    }
    engine::log("response code: %ld", response->getResponseCode());
    if (response->isSucceed()) return true;
    engine::log("response failed");
    engine::log("error buffer: %s", response->getErrorBuffer().c_str());
    return false;
}

// The parser's error text is dropped, so callers learn only whether parsing worked.
bool GameRequest::parse(engine::HttpResponse* response, TiXmlDocument& document) {
    std::string error;
    return engine::XmlText::parse(response->getResponseText(), document, error);
}
