#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Client/WebAnswer.h"
#include "platform/base/RefPtr.h"
#include "platform/net/HttpForm.h"
#include "platform/nodes/Node.h"

class GameEvent;

// The one way the game sends a web request, for the client logic and every
// screen alike:
//
//   WebRequest(WebRequest::Host::Game, "CardService.asmx", "evolveCard")
//       .field("uid", DC()->getUserId())
//       .field("slot", slot)
//       .overlay(this)
//       .send(this, &CardEvolve::evolveCardResult);
//
// The URL is "http://" + host + "/" + service + "/" + method; the methods
// the services take as GET go without a body, every other one is a POST
// whose body is the fields in the order given, each name and value
// form-encoded. The answer comes later, on the main thread, to a member of
// an engine object that the request keeps alive until then:
//   - the log lines "%s completed" (tagged requests only) and
//     "response code: %d";
//   - on a transport failure "response failed" and "error buffer: %s", and
//     the request's busy overlay closed as failed (its failure box offers
//     the retry event);
//   - the handler, with the answer parsed (WebAnswer);
//   - the request's busy overlay closed as done unless the handler closed
//     or kept it.
// Each request that opens a busy overlay holds its ticket, so its answer
// closes that overlay and no other.
class WebRequest {
public:
    enum class Host { Entry, Game };
    using Handler = std::function<void(WebAnswer&)>;

    // The entry server's path prefix, after its host.
    static constexpr const char* kEntryPrefix = "/velmora_entrance";

    WebRequest(Host host, const std::string& service, const std::string& method);
    // A data file from the game server's data folder (GET, tagged with the
    // file's name).
    static WebRequest dataFile(const std::string& file);

    WebRequest& field(const std::string& name, const std::string& value);
    WebRequest& field(const std::string& name, int value);
    // Opens the busy overlay when the request is sent, over the node
    // (addToNode) or over its parent; a failed answer's box offers retry.
    WebRequest& overlay(engine::Node* node, std::shared_ptr<GameEvent> retry = nullptr,
                        bool addToNode = true);
    // The same over the running scene.
    WebRequest& overlayOnRunningScene(std::shared_ptr<GameEvent> retry = nullptr);
    // An overlay the sender opened itself, to be closed by this answer.
    WebRequest& ticket(int ticket);

    // Sends; the ticket of the request's overlay (Transferring::kNoTicket
    // when none). The target is retained until its handler has run.
    template <class Target, class Class>
    int send(Target* target, void (Class::*handler)(WebAnswer&)) const {
        return send(target, Handler([target, handler](WebAnswer& answer) { (target->*handler)(answer); }));
    }
    int send(engine::Ref* keepAlive, Handler handler) const;
    // Sends a request whose answer is only logged.
    int send() const;

    const std::string& getUrl() const { return m_url; }
    bool isPost() const { return m_post; }
    const std::string& getBody() const { return m_form.str(); }

    // The host part of the URL: the entry setting with its prefix, or the
    // selected game server.
    static std::string hostName(Host host);
    // The methods sent as GET.
    static bool isGetMethod(const std::string& method);

private:
    WebRequest() = default;
    // The receiving steps of every answer.
    static void receive(engine::HttpResponse* response, int ticket, const Handler& handler);

    std::string m_url;
    bool m_post = true;
    engine::HttpForm m_form;
    std::string m_tag;
    bool m_openOverlay = false;
    engine::RefPtr<engine::Node> m_overlayNode;
    bool m_overlayOnRunningScene = false;
    bool m_addToNode = true;
    std::shared_ptr<GameEvent> m_retry;
    int m_ticket;
};
