#include "Client/CommonUI/Chat.h"

#include <string>

#include "Client/CommonUI/PopupSupport.h"
#include "Client/StandInLog.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/layout/MemberBinding.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/Chat";
}  // namespace

const engine::Point Chat::kClosedPosition(-480, 320);

Chat* Chat::create() {
    return engine::create<Chat>();
}

bool Chat::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

void Chat::createChatEdtBox() {
    StandInLog::record("Chat::createChatEdtBox");
}

void Chat::setChatEdtBox(bool on) {
    StandInLog::record(std::string("Chat::setChatEdtBox ") + (on ? "on" : "off"));
}

void Chat::onSelectMenuEx() {
    StandInLog::record("Chat::onSelectMenuEx " + std::to_string(m_curMenu));
}

void Chat::offChat(engine::Ref*) {
    PopupSupport::playButtonSound();
    runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, kClosedPosition),
                                       engine::CallFunc::create(this, &Chat::onClosed)));
    setChatEdtBox(false);
}

void Chat::onClosed() {
    setVisible(false);
}

// The open panel covers the hub.
bool Chat::onTouchBegan(engine::Touch*) {
    return isVisibleInTree();
}

bool Chat::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItem1", m_menuItem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOffChat", m_btnOffChat);
    return false;
}

engine::Selector<engine::Ref*> Chat::resolveControlSelector(engine::Ref*, const std::string& selectorName) {
    if (selectorName == "offChat") return engine::selector(this, &Chat::offChat);
    return {};
}

void Chat::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_btnOffChat) m_btnOffChat->setTouchPriority(kControlPriority);
    if (m_menuItem1) m_curMenu = m_menuItem1->getTag();
}
