/*
 * Draws one list row in one of three forms, a chat line, a friend or an invitation, from a single
 * layout. setChatSingle picks the form, and the show methods switch each form's nodes on and the
 * others' off. They also leave behind the name, kind and request id that later taps and buttons
 * send. The same row serves the chat panel and the guild frame: what a tap does depends on the
 * owner found by walking up the parents, so a row outside a list does nothing on a tap. Answers to
 * invitations return to the row that sent them.
 */
#include "Client/CommonUI/ChatSingle.h"

#include <algorithm>
#include <ctime>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ChatDocument.h"
#include "Client/CommonUI/ChatFriendMsg.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/Guild/GuildOp.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/menus/MenuItem.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/ChatSingle";
constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kGuildService = "guildService.asmx";
// Ordered by class: class 1 is the first entry, class 5 the last.
constexpr const char* kAvatars[] = {"monster/datianshitou.png", "monster/meimotou.png",
                                    "monster/renyutou.png", "monster/yaojingtou.png",
                                    "monster/youlingtou.png"};

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class T>
void show(const engine::RefPtr<T>& node, bool visible) {
    PopupSupport::show(node, visible);
}

// Visibility and enabling change together, so that a hidden button is not left enabled.
void showButton(const engine::RefPtr<engine::ControlButton>& button, bool on) {
    if (!button) return;
    button->setVisible(on);
    button->setEnabled(on);
}

template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

// Without an own role the name is empty, and a line with a speaker's name then counts as someone
// else's.
std::string playerName() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getOwnRole() : nullptr;
    return role ? role->m_name : "";
}

// A broken-down UTC time with the full year and months 1-12.
std::tm fullUtc(long seconds) {
    // gmtime_r counts years from 1900 and months from 0. For 0 seconds it gives year 70 and month
    // 0, which become 1970 and 1.
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm out{};
    gmtime_r(&t, &out);
    out.tm_year += 1900;
    out.tm_mon += 1;
    return out;
}

}  // namespace

ChatSingle* ChatSingle::create() {
    return engine::create<ChatSingle>();
}

ChatSingle* ChatSingle::Load() {
    return engine::LayoutReader::read<ChatSingle>("ChatSingle");
}

bool ChatSingle::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    // The row lies in a scrolling list, so a touch that starts on it must also reach the list, or
    // dragging on a row would not scroll.
    setSwallowsTouches(false);
    return true;
}

bool ChatSingle::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labChat", m_labChat);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTime", m_lbbmTime);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmForce", m_lbmForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFsp", m_lbmFsp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmUnion", m_lbmUnion);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmNo", m_lbmNo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmYes", m_lbmYes);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFrame", m_sprFrame);
    // The layout numbers the backgrounds from 1, the array from 0: sprBack1 is index 0.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack1", m_sprBack[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack2", m_sprBack[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprBack3", m_sprBack[2]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFriendBack", m_sprFriendBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFriendNameBack", m_sprFriendNameBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTime", m_sprTime);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprForce", m_sprForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFsp", m_sprFsp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprUnion", m_sprUnion);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprAddFriendNameBack", m_sprAddFriendNameBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGetName", m_btnGetName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnNo", m_btnNo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnYes", m_btnYes);
    return false;
}

engine::Selector<engine::Ref*> ChatSingle::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onGetName") return engine::selector(this, &ChatSingle::onGetName);
    if (selectorName == "onNo") return engine::selector(this, &ChatSingle::onNo);
    if (selectorName == "onYes") return engine::selector(this, &ChatSingle::onYes);
    return {};
}

// Prepares what no record changes: captions, priorities and an unpressed state. The backgrounds
// start hidden until a chat line picks one.
void ChatSingle::onNodeLoaded(Node*, engine::NodeLoader*) {
    for (const auto& back : m_sprBack) show(back, false);
    if (m_btnGetName) {
        m_btnGetName->setVisible(true);
        // This button is a tap area without a picture: it stays visible so that it can be pressed,
        // and zero opacity keeps it from being seen.
        m_btnGetName->setOpacity(0);
    }
    setText(m_lbmNo, uiText("ChatSingle1"));
    setText(m_lbmYes, uiText("ChatSingle2"));
    for (const auto* button : {&m_btnGetName, &m_btnNo, &m_btnYes}) {
        if (*button) (*button)->setTouchPriority(kControlPriority);
    }
    m_pressed = false;
    m_start = engine::Point();
}

// Class 5 gives entry 4, while 0 or 6 gives an empty string. The result is never null, so callers
// may test its first character directly.
const char* ChatSingle::avatarFrame(int party) {
    return party >= 1 && party <= 5 ? kAvatars[party - 1] : "";
}

// Of several records, the chat line goes before the friend and the friend before the invitation.
// With none, the stored friend and invitation are forgotten, but the nodes keep what they showed.
void ChatSingle::setChatSingle(const ChatData* chat, const FriendData* friendData,
                               const Invitation* invitation) {
    // Cleared first because a row may be filled again: a kind or request id left from an earlier
    // invitation would otherwise be answered by the buttons.
    m_kind = 0;
    m_requestId = 0;
    m_friend.reset();
    // A copy is kept, because onGetName needs the friend long after the caller's pointer may have
    // ended.
    if (friendData) m_friend = *friendData;
    if (chat) {
        showChat(*chat);
    } else if (friendData) {
        showFriend(*friendData);
    } else if (invitation) {
        showInvitation(*invitation);
    } else {
        return;
    }
    // The order of these choices must match the branches above. The invitation is read without a
    // check because the last branch has already returned when all three are null.
    int party = chat ? chat->party : friendData ? friendData->party : invitation->party;
    int level = chat ? chat->lv : friendData ? friendData->lv : invitation->lv;
    // No portrait is defined outside classes 1-5: the laid-out one stays.
    if (*avatarFrame(party)) PopupSupport::showFrame(m_sprPic.get(), avatarFrame(party));
    show(m_sprPic, true);
    setText(m_lbbmLv, std::to_string(level));
}

// At most one background shows. For a player named Ann, a public line takes the first, a private
// line from Ann the second, and one from Bob to Ann the third; a private line between two others
// gets none.
void ChatSingle::showChat(const ChatData& chat) {
    const std::string me = playerName();
    const bool privateLine = chat.channel == Chat::kPrivateChannel;
    const bool mine = chat.name == me;
    show(m_sprBack[0], !privateLine);
    show(m_sprBack[1], privateLine && mine);
    show(m_sprBack[2], privateLine && !mine && chat.toName == me);

    std::shared_ptr<ClientLogic> logic = DC();
    long sent = 0;
    // API_StringToTime returns 0 for success. A time that cannot be read leaves the label blank,
    // so no wrong age is shown.
    bool dated = ClientLogic::API_StringToTime(chat.time, sent) == 0;
    setText(m_lbbmTime, dated && logic ? logic->getGtimePassedNow(chat.time) : "");
    show(m_lbbmTime, true);
    setText(m_labChat, chat.chat);
    show(m_labChat, true);
    showButton(m_btnGetName, true);
    // Friend and invitation nodes are hidden explicitly, since the row may have shown another kind
    // of record before.
    for (const auto* node : {&m_sprFriendBack, &m_sprFriendNameBack, &m_sprTime, &m_sprForce, &m_sprFsp,
                             &m_sprUnion, &m_sprAddFriendNameBack})
        show(*node, false);
    for (const auto* label : {&m_lbmForce, &m_lbmFsp, &m_lbmUnion, &m_lbmNo, &m_lbmYes}) show(*label, false);
    showButton(m_btnNo, false);
    showButton(m_btnYes, false);
    PopupSupport::showFrame(m_sprFrame.get(), mine ? kOwnFrame : kFrame);
    // An own private line shows whom it went to, such as "To:Bob"; other lines show the speaker.
    setText(m_labName, privateLine && mine ? "To:" + chat.toName : chat.name);
    m_name = chat.name;

    // A private line newer than the last one read has now been seen.
    if (!privateLine || !logic) return;
    const std::string& lastRead = logic->getLastPrivateChatTime();
    // With no time stored yet, the first private line counts as new. The times are compared as
    // text, so this relies on a format that sorts like time: "09:59" comes before "10:00", but
    // "9:59" would come after it.
    if (!lastRead.empty() && !(chat.time > lastRead)) return;
    logic->setLastPrivateChatTime(chat.time);
    // The panel is found through the row's parents, so the row must already be in the list for the
    // dots to be cleared. The read time is stored either way.
    if (Chat* chatPanel = panel()) {
        chatPanel->clearAttention(Chat::kPrivateLineDot);
        chatPanel->clearHubAttention(Chat::kHubChatDot);
    }
}

// The time label is used here for the last login, and the chat text is hidden. The tap area stays
// on because it opens the friend popup through onGetName.
void ChatSingle::showFriend(const FriendData& friendData) {
    for (const auto& back : m_sprBack) show(back, false);
    setText(m_lbbmTime, loginAge(friendData.lastLoginUTCTime));
    show(m_lbbmTime, true);
    show(m_labChat, false);
    showButton(m_btnGetName, true);
    for (const auto* node :
         {&m_sprFriendBack, &m_sprFriendNameBack, &m_sprTime, &m_sprForce, &m_sprFsp, &m_sprUnion})
        show(*node, true);
    setText(m_lbmForce, "0");
    setText(m_lbmFsp, std::to_string(friendData.friendhood));
    setText(m_lbmUnion, uiText("ChatSingle5"));
    for (const auto* label : {&m_lbmForce, &m_lbmFsp, &m_lbmUnion}) show(*label, true);
    show(m_sprAddFriendNameBack, false);
    showButton(m_btnNo, false);
    showButton(m_btnYes, false);
    show(m_lbmNo, false);
    show(m_lbmYes, false);
    PopupSupport::showFrame(m_sprFrame.get(), kFrame);
    setText(m_labName, friendData.name);
    m_name = friendData.name;
}

// The only form with the yes and no buttons; the tap area is turned off, so they are the row's
// only buttons.
void ChatSingle::showInvitation(const Invitation& invitation) {
    for (const auto& back : m_sprBack) show(back, false);
    show(m_lbbmTime, false);
    setText(m_labChat, uiText(invitation.kind == Invitation::kGuild ? "GuildInvite" : "ChatSingle3"));
    show(m_labChat, true);
    showButton(m_btnGetName, false);
    show(m_sprFriendBack, true);
    for (const auto* node : {&m_sprFriendNameBack, &m_sprTime, &m_sprForce, &m_sprFsp, &m_sprUnion})
        show(*node, false);
    for (const auto* label : {&m_lbmForce, &m_lbmFsp, &m_lbmUnion}) show(*label, false);
    show(m_sprAddFriendNameBack, true);
    showButton(m_btnNo, true);
    showButton(m_btnYes, true);
    show(m_lbmNo, true);
    show(m_lbmYes, true);
    PopupSupport::showFrame(m_sprFrame.get(), kFrame);
    setText(m_labName, invitation.name);
    m_name = invitation.name;
    // The buttons depend on these: the kind picks the service, the request id names a guild
    // request, and m_name names the friend in a friend request.
    m_kind = invitation.kind;
    m_requestId = invitation.requestId;
}

// Gives only the largest unit that is above zero: a span of 2 months and 5 days reads as 2 months,
// and 3 hours and 40 minutes as 3 hours. The text is empty without the client logic or with a
// login time that cannot be read.
std::string ChatSingle::loginAge(const std::string& lastLogin) {
    std::shared_ptr<ClientLogic> logic = DC();
    long then = 0;
    if (!logic || ClientLogic::API_StringToTime(lastLogin, then) != 0) return "";
    long now = 0;
    logic->GetTime(now);
    std::tm a = fullUtc(now);
    std::tm b = fullUtc(then);
    std::tm span{};
    ClientLogic::timeSub(&a, &b, span);
    std::string age;
    // A login in a later year than the client's clock would give a negative age, so it is shown as
    // 1 of the minute unit, like a span below one minute.
    if (span.tm_year < 0) {
        age = "1" + uiText("AvengeItem13");
    } else if (span.tm_year > 0) {
        age = std::to_string(span.tm_year) + uiText("AvengeItem9");
    } else if (span.tm_mon > 0) {
        age = std::to_string(span.tm_mon) + uiText("AvengeItem10");
    } else if (span.tm_mday > 0) {
        age = std::to_string(span.tm_mday) + uiText("AvengeItem11");
    } else if (span.tm_hour > 0) {
        age = std::to_string(span.tm_hour) + uiText("AvengeItem12");
    } else if (span.tm_min > 0) {
        age = std::to_string(span.tm_min) + uiText("AvengeItem13");
    } else {
        age = "1" + uiText("AvengeItem13");
    }
    return age + uiText("ChatSingle4");
}

// ---- Taps ----

Node* ChatSingle::listOwner() const {
    // The owner sits three levels up: the row's parent, the scroll view around it, then the panel
    // or frame. A missing level gives null, as for a row taken out of its list.
    Node* view = getParent();
    Node* scroll = view ? view->getParent() : nullptr;
    return scroll ? scroll->getParent() : nullptr;
}

// Null for a detached row and for one in the guild frame, so callers must check it.
Chat* ChatSingle::panel() const {
    return dynamic_cast<Chat*>(listOwner());
}

// A row scrolled out of the list, or lying under the tabs or the send
// button, is not where the finger is: only the list's visible part counts.
bool ChatSingle::takes(const engine::Touch* touch) const {
    // The touch must first hit the row's own area, which starts at kTapLeft and is as wide as the
    // row.
    const engine::Size& size = getContentSize();
    engine::Point at = convertTouchToNodeSpace(touch);
    if (!engine::Rect(kTapLeft, 0, size.width, size.height).containsPoint(at)) return false;
    for (Node* node = getParent(); node; node = node->getParent()) {
        // The nearest scroll view above decides alone. The touch is converted into that view's
        // space, where the visible window starts at 0, 0.
        if (auto* view = dynamic_cast<engine::ScrollView*>(node)) {
            const engine::Size& window = view->getViewSize();
            return engine::Rect(0, 0, window.width, window.height)
                .containsPoint(view->convertTouchToNodeSpace(touch));
        }
    }
    return true;
}

// Returning true claims the touch, so that the moves and the end arrive here too. The start point
// is kept to tell a tap from a drag.
bool ChatSingle::onTouchBegan(engine::Touch* touch) {
    if (!isVisibleInTree() || !takes(touch)) return false;
    m_pressed = true;
    m_start = touch->getLocation();
    return true;
}

void ChatSingle::onTouchMoved(engine::Touch* touch) {
    // Measured from the start of the touch, so many small moves add up to a drag. Once cleared,
    // the press stays cleared until the next touch, even if the finger comes back.
    if (touch->getLocation().distance(m_start) > kTapSlop) m_pressed = false;
}

// Both actions are tried, and each returns at once unless the list's owner is of its own type.
// Switching the channel may refill the list and drop this row, so keep holds it for the members
// used afterwards.
void ChatSingle::onTouchEnded(engine::Touch*) {
    if (!m_pressed) return;
    engine::RefPtr<ChatSingle> keep(this);
    startPrivateLine();
    openMemberPopup();
    m_pressed = false;
}

// Acts only in the panel's chat menu: it moves to the private channel with this row's name as the
// addressee.
void ChatSingle::startPrivateLine() {
    Chat* chatPanel = panel();
    if (!chatPanel || chatPanel->getCurrentMenu() != Chat::kChatMenu) return;
    PopupSupport::playButtonSound();
    if (!getParent()) return;
    // Holds the panel through the channel switch, because its name box is used afterwards.
    engine::RefPtr<Chat> keepPanel(chatPanel);
    if (engine::MenuItem* privateItem = chatPanel->getChannelItem(Chat::kPrivateChannel))
        chatPanel->setCurrentChannel(privateItem->getTag());
    // The channel is set before this call, which acts on it, and the name is written last, so
    // whatever the switch does to the box, the name stands.
    chatPanel->onChannelEx();
    if (engine::EditBox* nameBox = chatPanel->getNameBox()) nameBox->setText(m_name);
}

void ChatSingle::openMemberPopup() {
    auto* frame = dynamic_cast<GuildFrame*>(listOwner());
    std::shared_ptr<ClientLogic> logic = DC();
    if (!frame || frame->getCurrentPage() != GuildFrame::kMembers || !logic) return;
    // Only the guild master gets the popup; for others a tap on a member does nothing, not even a
    // sound.
    if (logic->getUserId() != logic->getGuildMasterUid()) return;
    PopupSupport::playButtonSound();
    GuildOp* popup = GuildOp::Load();
    if (!popup) return;
    // setChatSingle does not fill m_memberUid, so it has to be set separately before a tap.
    popup->setMember(m_memberUid, m_name);
    popup->setPosition(kMemberPopupX, 0);
    addChild(popup);
}

// ---- Buttons and answers ----

void ChatSingle::onGetName(engine::Ref*) {
    // Chat lines show the same tap area, so the menu, the channel and the stored friend are all
    // checked; outside the friend list a press is ignored.
    Chat* chatPanel = panel();
    if (!chatPanel || chatPanel->getCurrentMenu() != Chat::kFriendsMenu ||
        chatPanel->getCurrentChannel() != Chat::kFriendListChannel || !m_friend)
        return;
    Node* hub = chatPanel->getParent();
    ChatFriendMsg* popup = hub ? ChatFriendMsg::Load() : nullptr;
    if (!popup) return;
    // Added first because reordering needs a parent. Its final z-order is the larger of 1 and the
    // panel's plus 1: 6 over a panel at 5, but 1 over a panel at -3.
    hub->addChild(popup);
    popup->setChatFriendMsg(chatPanel, &*m_friend);
    // Above the panel, whatever z-order the hub's layout gives it.
    hub->reorderChild(popup, std::max(ChatFriendMsg::kZOrder, chatPanel->getZOrder() + 1));
    const engine::Size& size = hub->getContentSize();
    popup->setPosition(size.width / 2, size.height / 2);
}

// Sends 0 for a refusal, where onYes sends 1; the kind stored by showInvitation picks the friend
// or the guild request.
void ChatSingle::onNo(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (m_kind == Invitation::kFriend) acceptFriend(0);
    if (m_kind == Invitation::kGuild) acceptGuild(0);
}

void ChatSingle::onYes(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (m_kind == Invitation::kFriend) acceptFriend(1);
    if (m_kind == Invitation::kGuild) acceptGuild(1);
}

// The friend is named by m_name, not by a request id. The waiting overlay goes over the panel's
// parent, or over the running scene when the row is in no panel.
void ChatSingle::acceptFriend(int accept) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kGameService, "acceptFriend");
    request.field("senderUID", logic->getUserId()).field("friendName", m_name).field("accept", accept);
    Chat* chatPanel = panel();
    if (chatPanel && chatPanel->getParent()) {
        request.overlay(chatPanel->getParent());
    } else {
        request.overlayOnRunningScene();
    }
    request.send(this, &ChatSingle::acceptFriendResult);
}

// The answer may come after the panel closed or refilled its list: a row
// that is no longer in a panel only closes its overlay.
void ChatSingle::acceptFriendResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // Held for the whole method, because a refill may remove this row. After it only this local is
    // used, so nothing depends on the row's parents any more.
    engine::RefPtr<Chat> chatPanel(panel());
    if (!chatPanel) return;
    int result = 0;
    if (ChatDocument::result(answer, result)) {
        Node* hub = chatPanel->getParent();
        if (result == 0) {
            std::vector<Invitation> invitations;
            std::string text = WebAnswer::childText(answer.root(), "invitations");
            // A readable list without invitations still goes to the panel and empties it; a
            // missing or unreadable one leaves the rows as they are.
            if (!text.empty() && ChatDocument::read(text, "Invitation", invitations))
                chatPanel->setScrollViewChat({}, {}, invitations);
        } else if (result == 1 && hub) {
            MessageBox2::onSetMessage(uiText("ChatAcceptError1"), hub, true, "", nullptr);
        } else if (result == 2 && hub) {
            MessageBox2::onSetMessage(m_name + uiText("ChatAcceptError2"), hub, true, "", nullptr);
        }
    }
    // Runs for each readable answer, refusals included, so the panel's invitation data is updated
    // after an error too.
    chatPanel->updateFriendInvitationData();
}

// Unlike a friend request this is named by its request id, and the overlay goes straight over the
// running scene, so the row's owner does not matter.
void ChatSingle::acceptGuild(int accept) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGuildService, "aproveGuildRequest")
        .field("uid", logic->getUserId())
        .field("requestId", m_requestId)
        .field("accept", accept)
        .overlayOnRunningScene()
        .send(this, &ChatSingle::acceptGuildResult);
}

// The number is the root's own text here, not a "result" child, so it is read with scalar. Results
// 1 and -1 share a message, and after a failure the row stays with its buttons.
void ChatSingle::acceptGuildResult(WebAnswer& answer) {
    int result = 0;
    if (!answer.readable() || !ChatDocument::scalar(answer, result)) return;
    if (result == 0) {
        // Only this row goes; the list is not read again. Nothing may use the row after this,
        // since the removal can release it.
        removeFromParentAndCleanup(true);
    } else if (result == -1 || result == 1) {
        WebAnswer::showMessage("GuildInviteError1");
    } else if (result == 2) {
        WebAnswer::showMessage("GuildFull");
    }
}
