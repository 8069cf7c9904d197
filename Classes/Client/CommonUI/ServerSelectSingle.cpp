/*
 * Shows one server's id, name and state as a row, and turns a tap on it into a choice on the login
 * scene. The list fills the row through setServerSelectSingle, which also stores the id that the
 * tap later sends. Touch start and touch end run the same hit test, so a finger that slides off
 * the row chooses nothing.
 */
#include "Client/CommonUI/ServerSelectSingle.h"

#include "Client/LoginScene/LoginScene.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scene.h"

namespace {
constexpr const char* kSource = "Classes/Client/CommonUI/ServerSelectSingle";
}

ServerSelectSingle* ServerSelectSingle::create() {
    return engine::create<ServerSelectSingle>();
}

ServerSelectSingle* ServerSelectSingle::Load() {
    return engine::LayoutReader::read<ServerSelectSingle>("ServerSelectSingle");
}

bool ServerSelectSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

bool ServerSelectSingle::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerID", m_labServerID);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerName", m_labServerName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerState", m_labServerState);
    return false;
}

void ServerSelectSingle::setServerSelectSingle(int id, const std::string& name, int state) {
    m_serverId = id;
    if (m_labServerID)
        m_labServerID->setString(std::to_string(id) + GameRes::resGetUIMessage("ServerSelect1", true));
    if (m_labServerName) m_labServerName->setString(name);
    // States 1, 2 and 3 each have a message; another value, such as 0 or 4, clears the label, so
    // no earlier text lingers.
    const char* key = state == 1   ? "ServerSelect2"
                      : state == 2 ? "ServerSelect3"
                      : state == 3 ? "ServerSelect4"
                                   : nullptr;
    if (m_labServerState) m_labServerState->setString(key ? GameRes::resGetUIMessage(key, true) : "");
}

// A row scrolled out of the list's window is still under the finger where
// it lies; only the part of the list the scroll view shows takes taps.
bool ServerSelectSingle::takes(const engine::Touch* touch) const {
    const engine::Size& size = getContentSize();
    const engine::Point& anchor = getAnchorPoint();
    // The touch is measured from the anchor point, so the rectangle is shifted to match: a 200 by
    // 60 row anchored at its centre runs from (-100, -30) to (100, 30).
    engine::Rect row(-size.width * anchor.x, -size.height * anchor.y, size.width, size.height);
    if (!row.containsPoint(convertTouchToNodeSpaceAR(touch))) return false;
    // The nearest scroll view above the row decides. A row outside any scroll view needs only the
    // test on its own area.
    for (engine::Node* node = getParent(); node; node = node->getParent()) {
        if (auto* view = dynamic_cast<engine::ScrollView*>(node)) {
            const engine::Size& window = view->getViewSize();
            return engine::Rect(0, 0, window.width, window.height)
                .containsPoint(view->convertTouchToNodeSpace(touch));
        }
    }
    return true;
}

bool ServerSelectSingle::onTouchBegan(engine::Touch* touch) {
    // A row under a hidden parent refuses the touch too, not just one hidden itself.
    return isVisibleInTree() && takes(touch);
}

void ServerSelectSingle::onTouchEnded(engine::Touch* touch) {
    // Tested again because the finger or the list may have moved since the touch began.
    if (!takes(touch)) return;
    // Choosing closes the list, and the row with it.
    engine::RefPtr<ServerSelectSingle> keep(this);
    engine::Audio::getInstance()->playEffect(kTapSound);
    onServerSelected();
}

void ServerSelectSingle::onServerSelected() {
    // 0 marks a row without a server, matching the popup's use of 0 for no selection.
    if (m_serverId == 0) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->getChildrenCount() == 0) return;
    // The login scene is looked for only as the running scene's first child; with anything else
    // there, the tap has no effect beyond its sound.
    if (auto* login = dynamic_cast<LoginScene*>(running->getChildren()[0])) login->selectServer(m_serverId);
}
