/*
 * Opens a one-button box and carries out its OK. onSetMessage loads the box, gives it event, link
 * and text, and only then attaches it, so it is complete when it appears. A press passes through
 * onOk to onMessageOk, which also serves callers that want OK without the sound.
 */
#include "Client/CommonUI/MessageBox2.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Model/GameEvent.h"
#include "Model/GameRes.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/MessageBox2";
}

MessageBox2* MessageBox2::create() {
    return engine::create<MessageBox2>();
}

MessageBox2* MessageBox2::Load() {
    return engine::LayoutReader::read<MessageBox2>("MessageBox2");
}

bool MessageBox2::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// Returns null when the layout can't be loaded; the opening sound has played by then. The returned
// box can be used to change the text later through setMessage.
MessageBox2* MessageBox2::onSetMessage(const std::string& text, engine::Node* node, bool addToNode,
                                       const std::string& link, const std::shared_ptr<GameEvent>& okEvent) {
    PopupSupport::playOpenSound();
    MessageBox2* box = Load();
    if (!box) return nullptr;
    box->m_okEvent = okEvent;
    box->m_link = link;
    box->setMessage(text);
    PopupSupport::centreInWindow(box);
    PopupSupport::attach(box, node, addToNode);
    return box;
}

void MessageBox2::setMessage(const std::string& text) {
    if (m_message) m_message->setString(text);
}

void MessageBox2::onOk(engine::Ref*) {
    PopupSupport::playButtonSound();
    onMessageOk();
}

void MessageBox2::onMessageOk() {
    // A handler of the event may take the box off its parent.
    engine::RefPtr<MessageBox2> keep(this);
    if (m_okEvent) {
        // The event is moved out before it is raised, so a handler that triggers OK again, or a
        // second press while a link keeps the box open, finds none left to raise.
        std::shared_ptr<GameEvent> event = std::move(m_okEvent);
        m_okEvent.reset();
        if (std::shared_ptr<ClientLogic> logic = DC()) logic->notify(event);
    }
    // Once a link has been opened the box stays; otherwise it leaves its parent here.
    if (UrlOpener::openIfWebLink(m_link)) return;
    removeFromParentAndCleanup(true);
}

bool MessageBox2::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "message", m_message);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "ok", m_ok);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMOk", m_labBMOk);
    return false;
}

// Only "onOk" is known; any other name gives an empty selector.
engine::Selector<engine::Ref*> MessageBox2::resolveControlSelector(engine::Ref*,
                                                                   const std::string& selectorName) {
    if (selectorName == "onOk") return engine::selector(this, &MessageBox2::onOk);
    return {};
}

void MessageBox2::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMOk) m_labBMOk->setString(GameRes::resGetUIMessage("MessageBox21", true));
    // One step ahead of the box's own priority, so OK gets its tap before the box claims it.
    if (m_ok) m_ok->setTouchPriority(kButtonPriority);
    setZOrder(kZOrder);
}

// Claims each touch that reaches the box, so nothing with a later priority reacts while it is
// open.
bool MessageBox2::onTouchBegan(engine::Touch*) {
    return true;
}
