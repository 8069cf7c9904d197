/*
 * Shows one guild as a row in the guild list and turns a tap into a join request. A touch arms the
 * row when it begins, moving too far disarms it, and lifting the finger while still armed asks the
 * player, provided they have no guild. OK of that question sends the request, and the result code
 * in the answer picks the message. The row relies on the open guild window to tell whether a touch
 * lies in the visible part of the list.
 */
#include "Client/Guild/GuildSingle.h"

#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildDocument.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/TolerantFormat.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/Guild/GuildSingle";
constexpr const char* kGuildService = "guildService.asmx";

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A template because the row mixes bitmap font and TrueType labels; unbound ones are skipped.
template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

GuildSingle* GuildSingle::create() {
    return engine::create<GuildSingle>();
}

GuildSingle* GuildSingle::Load() {
    engine::registerClass<GuildSingle, engine::SpriteLoader>("GuildSingle");
    return engine::LayoutReader::read<GuildSingle>("GuildSingle");
}

bool GuildSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // Touches are passed on, so a drag that starts on a row can still scroll the list.
    setSwallowsTouches(false);
    return true;
}

bool GuildSingle::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlRank", m_bmlRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlLv", m_bmlLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlPower", m_bmlPower);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlMaster", m_bmlMaster);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labMaster", m_labMaster);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "bmlMemberNum", m_bmlMemberNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labWord", m_labWord);
    return false;
}

void GuildSingle::onNodeLoaded(Node*, engine::NodeLoader*) {
    setText(m_bmlRank, uiText("GuildRank"));
    setText(m_bmlLv, uiText("GuildLv"));
    setText(m_bmlPower, uiText("BattlePoint"));
    setText(m_bmlMaster, uiText("GuildMaster"));
    m_armed = false;
    m_start = engine::Point();
}

void GuildSingle::setGuildInfo(int guildId, const std::string& guildName, const std::string& masterName,
                               int currentNumber, const std::string& word) {
    m_guildId = guildId;
    m_guildName = guildName;
    m_masterName = masterName;
    m_currentNumber = currentNumber;
    m_word = word;
    setText(m_labName, guildName);
    setText(m_labMaster, masterName);
    // With 7 members this ends in ":7/20"; the cap is the constant, not a number from the server.
    setText(m_bmlMemberNum, tolerantFormat("%s:%d/%d", uiText("GuildOp1"), currentNumber, kMemberCap));
    setText(m_labWord, word);
}

// ---- Taps ----

bool GuildSingle::onTouchBegan(engine::Touch* touch) {
    GuildFrame* frame = GuildFrame::s_ins.get();
    // Rows scrolled out of view still exist and get touches, so the touch must also lie within the
    // list's visible area.
    if (!frame || !isVisibleInTree() || !frame->checkInScrollView(touch)) return false;
    const engine::Size& size = getContentSize();
    // The area reaches from 80 below half the height to 60 above it: a row 200 high takes taps
    // from y 20 to 160.
    const engine::Rect area(0, size.height / 2 - kTapBelowMiddle, size.width, kTapHeight);
    if (!area.containsPoint(convertTouchToNodeSpaceAR(touch))) return false;
    m_armed = true;
    m_start = touch->getLocation();
    return true;
}

void GuildSingle::onTouchMoved(engine::Touch* touch) {
    // The distance is a straight line from the start, so a move of 30 across and 40 up, exactly
    // 50, is still a tap. Once disarmed, the row stays so even if the finger returns.
    if (!m_armed || touch->getLocation().distance(m_start) <= kTapSlop) return;
    m_armed = false;
    m_start = engine::Point();
}

void GuildSingle::onTouchEnded(engine::Touch*) {
    std::shared_ptr<ClientLogic> logic = DC();
    // A player already in a guild gets no question, and the row is disarmed either way, ready for
    // the next touch.
    if (m_armed && logic && logic->getGuildId() == -1) requestJoinGuild();
    m_armed = false;
}

// ---- The request ----

void GuildSingle::requestJoinGuild() {
    MessageBox3::onSetMessage(tolerantFormat(uiText("requestJoinCheck"), m_guildName),
                              engine::Director::getInstance()->getRunningScene(), true,
                              engine::CallFunc::create(this, &GuildSingle::onJoinConfirmed), "", false);
}

void GuildSingle::onJoinConfirmed() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "requestJoinGuild")
        .field("uid", logic->getUserId())
        .field("guildId", m_guildId)
        .overlayOnRunningScene()
        .send(this, &GuildSingle::requestJoinGuildResult);
    PopupSupport::playButtonSound();
}

void GuildSingle::requestJoinGuildResult(WebAnswer& answer) {
    int result = 0;
    // Without a readable result the player sees no message from here.
    if (!answer.readable() || !GuildDocument::result(answer, result)) return;
    switch (result) {
        case 0:
            WebAnswer::showMessage("guildRequestSend");
            break;
        case 1:
        // -1 and 1 share one message.
        case -1:
            WebAnswer::showMessage("GuildInviteError1");
            break;
        case 2:
            WebAnswer::showMessage("CreateGuildError2");
            break;
        // The only result that shows two messages, the general error and then the full guild.
        case 3:
            WebAnswer::showMessage("GuildInviteError1");
            WebAnswer::showMessage("GuildFull");
            break;
        // Codes not listed above are ignored silently.
        default:
            break;
    }
}
