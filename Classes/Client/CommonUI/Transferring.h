#pragma once

#include <memory>
#include <string>

#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"

class GameEvent;

// The busy overlay shown while a web request is outstanding: three turning
// rings over a layer that claims every touch. At most one is open. Each
// opening hands out a ticket; only the answer holding the open overlay's
// ticket closes it, so when two requests overlap the older answer closes
// nothing and the newer closes its own. A failed close (or the 30 s
// time-out) shows "TransferringError1" in a one-button box that carries
// that opening's retry event.
class Transferring : public engine::Layer, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr float kTimeOut = 30.0f;
    static constexpr int kTouchPriority = -130;
    // On the node it was given; on that node's parent it keeps its own z-order.
    static constexpr int kZOrderOnNode = 99;
    static constexpr int kOwnZOrder = 1;
    static constexpr float kRingTurnSeconds = 5.0f;
    static constexpr int kNoTicket = 0;

    static Transferring* create();
    static Transferring* Load();

    // Opens the overlay over the node (addToNode) or over its parent,
    // replacing any open one; the ticket that closes it.
    static int onTransferring(engine::Node* node, bool addToNode, const std::shared_ptr<GameEvent>& retry);
    // Closes the overlay only while the ticket's opening is the open one.
    static void onTransferringClosed(bool ok, int ticket);
    // Closes whatever overlay is open, for closes that answer no request.
    static void onTransferringClosed(bool ok);
    // The 30 s time-out of this overlay.
    void outOfTransferring(float elapsed);

    // The open overlay, or null.
    static Transferring* getTransferring() { return s_transferring; }
    int getTicket() const { return m_ticket; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Tests: no overlay open, tickets from the start.
    static void reset();

protected:
    Transferring() = default;

private:
    static void close(bool ok);
    // A sprite of the picture at the place of "waiting".
    engine::Sprite* addRing(const char* picture);

    engine::RefPtr<engine::Sprite> m_waiting;
    int m_ticket = kNoTicket;
    std::shared_ptr<GameEvent> m_retryEvent;

    // Holds one reference.
    static Transferring* s_transferring;
    static int s_lastTicket;
};
