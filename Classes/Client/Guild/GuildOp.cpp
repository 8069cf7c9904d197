/*
 * Shows a one-button popup over a member row and turns a press into a kick request. Load builds it
 * from its layout, setMember stores whom it is about, and onOp puts up a question whose OK action
 * is onKickConfirm. While that question is up, update watches it each frame and the button stays
 * disabled. The request's answer goes to the guild window rather than to the popup.
 */
#include "Client/Guild/GuildOp.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/TolerantFormat.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildOp";
constexpr const char* kGuildService = "guildService.asmx";

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

// In node coordinates this spans x 0 to 128 and y -64 to 136, so a touch ending at (60, 100) keeps
// the popup and one at (60, 140) closes it.
const engine::Rect GuildOp::kKeepArea(0, -64, 128, 200);

GuildOp* GuildOp::create() {
    return engine::create<GuildOp>();
}

GuildOp* GuildOp::Load() {
    // The layout reader needs a loader for the class name it meets, so registration comes before
    // the read.
    engine::registerClass<GuildOp, engine::SpriteLoader>("GuildOp");
    return engine::LayoutReader::read<GuildOp>("GuildMemberOption");
}

bool GuildOp::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(false);
    return true;
}

void GuildOp::setMember(const std::string& uid, const std::string& name) {
    m_uid = uid;
    m_name = name;
}

bool GuildOp::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlOp1", m_bmlOp1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOp1", m_btnOp1);
    return false;
}

engine::Selector<engine::Ref*> GuildOp::resolveControlSelector(engine::Ref*,
                                                               const std::string& selectorName) {
    if (selectorName == "onOp") return engine::selector(this, &GuildOp::onOp);
    return {};
}

void GuildOp::onNodeLoaded(Node*, engine::NodeLoader*) {
    if (m_bmlOp1) m_bmlOp1->setString(uiText("KickGuild"));
    if (m_btnOp1) m_btnOp1->setTouchPriority(kButtonPriority);
}

// The popup is asked before its question box: it must not close under the
// box's own buttons.
bool GuildOp::onTouchBegan(engine::Touch*) {
    return !isQuestionOpen();
}

bool GuildOp::isQuestionOpen() const {
    // A box that still exists but has left its parent counts as closed.
    MessageBox3* box = m_question.get();
    return box && box->getParent();
}

void GuildOp::onTouchEnded(engine::Touch* touch) {
    if (kKeepArea.containsPoint(convertTouchToNodeSpaceAR(touch))) return;
    // This may drop the last reference to the popup, so it has to stay the last statement.
    removeFromParentAndCleanup(true);
}

void GuildOp::onOp(engine::Ref*) {
    MessageBox3* box =
        MessageBox3::onSetMessage(tolerantFormat(uiText("KickGuildConfirm"), m_name),
                                  engine::Director::getInstance()->getRunningScene(), true,
                                  engine::CallFunc::create(this, &GuildOp::onKickConfirm), "", false);
    m_question.reset(box);
    // The button lies above the box in touch order, and may lie over its
    // buttons.
    if (m_btnOp1) m_btnOp1->setEnabled(false);
    // The box is given an action for OK alone, so a cancel is noticed only by polling it each
    // frame.
    scheduleUpdate();
}

void GuildOp::update(float) {
    if (isQuestionOpen()) return;
    if (m_btnOp1) m_btnOp1->setEnabled(true);
    unscheduleUpdate();
}

// The answer goes to the window open when it arrives.
void GuildOp::onKickConfirm() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "kickOff")
        .field("master", logic->getUserId())
        .field("_kickID", m_uid)
        .overlayOnRunningScene()
        .send(this, [](WebAnswer& answer) {
            // The window is looked up when the answer comes, because it may have been closed or
            // replaced since the request.
            if (GuildFrame* frame = GuildFrame::s_ins.get()) {
                // Holds the window alive in case handling the answer removes it from the scene.
                engine::RefPtr<GuildFrame> keep(frame);
                frame->kickOffResult(answer);
                return;
            }
            engine::log("kickOff answered without a guild window");
        });
}
