/*
 * Keeps a single waiting overlay in a static pointer with a reference of its own, apart from the
 * one its parent holds. Opening drops the previous overlay, loads a new one from the layout,
 * numbers it, puts it in the scene and starts its time-out. An answer or the time-out ends in
 * close, which shows the error box if needed and gives both references up. An overlay that left
 * with its screen stays in the pointer until the next opening or close.
 */
#include "Client/CommonUI/Transferring.h"

#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Model/GameEvent.h"
#include "Model/GameRes.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/base/Log.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/SpriteLoader.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/Transferring";
constexpr const char* kRing1 = "ui/commonui/mofazhendutiao_1.png";
constexpr const char* kRing2 = "ui/commonui/mofazhendutiao_2.png";
constexpr const char* kRing3 = "ui/commonui/mofazhendutiao_3.png";

void turnForever(engine::Node* node, float degrees) {
    node->runAction(
        engine::RepeatForever::create(engine::RotateBy::create(Transferring::kRingTurnSeconds, degrees)));
}

}  // namespace

Transferring* Transferring::s_transferring = nullptr;
int Transferring::s_lastTicket = Transferring::kNoTicket;

Transferring* Transferring::create() {
    return engine::create<Transferring>();
}

Transferring* Transferring::Load() {
    return engine::LayoutReader::read<Transferring>("Transferring");
}

bool Transferring::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

int Transferring::onTransferring(engine::Node* node, bool addToNode,
                                 const std::shared_ptr<GameEvent>& retry) {
    if (s_transferring) {
        // The overlay may already have left with its screen; our own reference has to be given up
        // in either case. The replaced request gets no message here.
        if (s_transferring->getParent()) s_transferring->removeFromParentAndCleanup(true);
        s_transferring->release();
        s_transferring = nullptr;
    }
    Transferring* overlay = Load();
    if (!overlay) return kNoTicket;
    overlay->retain();
    s_transferring = overlay;
    // Counted up before use, so the first opening gets 1 and no opening gets kNoTicket. If a
    // second one gets 2, an answer with ticket 1 no longer matches.
    overlay->m_ticket = ++s_lastTicket;
    overlay->m_retryEvent = retry;
    PopupSupport::centreInWindow(overlay);
    // Without a node to add to, the overlay goes through attach even when addToNode is set.
    if (addToNode && node) {
        node->addChild(overlay, kZOrderOnNode);
    } else {
        PopupSupport::attach(overlay, node, false);
    }
    overlay->scheduleOnce(&Transferring::outOfTransferring, kTimeOut);
    return overlay->m_ticket;
}

void Transferring::onTransferringClosed(bool ok, int ticket) {
    if (s_transferring && s_transferring->m_ticket == ticket) close(ok);
}

void Transferring::onTransferringClosed(bool ok) {
    if (s_transferring) close(ok);
}

void Transferring::close(bool ok) {
    Transferring* overlay = s_transferring;
    // Cleared first, so that anything called from here on finds no open overlay and cannot close
    // this one twice. The local pointer still carries the reference.
    s_transferring = nullptr;
    if (engine::Node* parent = overlay->getParent()) {
        if (!ok) {
            // Must come before the removal: the box goes on the overlay's parent, and the retry
            // event is read from the overlay. An overlay without a parent closes silently.
            MessageBox2::onSetMessage(GameRes::resGetUIMessage("TransferringError1", true), parent, true, "",
                                      overlay->m_retryEvent);
        }
        overlay->removeFromParentAndCleanup(true);
    }
    overlay->release();
}

void Transferring::outOfTransferring(float) {
    engine::log("out of transferring");
    // Passes its own ticket, so the time-out cannot close a newer overlay. The close may free this
    // object; nothing is touched afterwards.
    onTransferringClosed(false, m_ticket);
}

bool Transferring::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "waiting", m_waiting);
    return false;
}

void Transferring::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setZOrder(kOwnZOrder);
    if (!m_waiting) return;
    if (engine::SpriteFrame* frame = engine::SpriteLoader::frameNamed(kRing1))
        m_waiting->setDisplayFrame(frame);
    // The first ring turns once in kRingTurnSeconds, the second turns the other way at the same
    // speed, and the third is given no turn.
    turnForever(m_waiting.get(), 360);
    if (engine::Sprite* ring = addRing(kRing2)) turnForever(ring, -360);
    addRing(kRing3);
}

engine::Sprite* Transferring::addRing(const char* picture) {
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrame(engine::SpriteLoader::frameNamed(picture));
    if (!ring) return nullptr;
    // Relies on the caller having checked m_waiting.
    ring->setPosition(m_waiting->getPosition());
    addChild(ring);
    return ring;
}

void Transferring::onExit() {
    // Out of the scene the time-out has no screen left to report to.
    unschedule(&Transferring::outOfTransferring);
    Layer::onExit();
}

bool Transferring::onTouchBegan(engine::Touch*) {
    return true;
}

void Transferring::reset() {
    if (s_transferring) {
        s_transferring->removeFromParentAndCleanup(true);
        s_transferring->release();
        s_transferring = nullptr;
    }
    s_lastTicket = kNoTicket;
}
