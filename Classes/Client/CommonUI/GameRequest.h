#pragma once

#include <string>

#include "platform/net/HttpForm.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/HttpResponse.h"

class TiXmlDocument;

// A form-encoded POST to the selected game server and the reading of its
// answer, as every web request of the game does them; the shared widgets'
// requests go through here.
class GameRequest {
public:
    // POSTs the form to "http://<game host>/<path>" ("ItemService.asmx/
    // getShopItemData"); the answer comes to the call-back in a later frame.
    static void post(const std::string& path, const engine::HttpForm& form,
                     const engine::HttpRequest::Callback& callback);
    // Logs the answer as every answer is logged; false (after "response
    // failed" and the error) when it did not arrive.
    static bool arrived(engine::HttpResponse* response);
    // The answer's body as XML; false when it is none.
    static bool parse(engine::HttpResponse* response, TiXmlDocument& document);
};
