/*
 * Runs the chat, friends and guild views from two numbers, the current menu and the current
 * channel. A tap stores the item's tag and calls onSelectMenuEx or onChannelEx; choosing a menu
 * goes on to its first channel, whose apply method decides which controls show, then sends a
 * request or empties the list. Answers come back to the Result methods, which refill the rows
 * through setScrollViewChat, move the red dots or show a message. The layout has to be bound
 * first, and createChatEdtBox needs the panel to have a parent, since the text boxes are added
 * there.
 */
#include "Client/CommonUI/Chat.h"

#include <algorithm>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ChatDocument.h"
#include "Client/CommonUI/ChatView.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/Guild/GuildFrame.h"
#include "Client/MainScene/MainScene.h"
#include "Client/WebRequest.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scale9Sprite.h"

using engine::Node;
using engine::Point;
using engine::Size;

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/Chat";
constexpr const char* kGameService = "velmora.asmx";
// Opacity marks the chosen channel: 255 for its caption, kDimmedCaption (120) for the others.
constexpr std::uint8_t kBrightCaption = 255;
const engine::Color3B kNamePlaceholderColour{102, 53, 0};
const engine::Color3B kNameColour{70, 40, 0};

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class T>
void show(const engine::RefPtr<T>& node, bool visible) {
    PopupSupport::show(node, visible);
}

// Visibility and enabling change together, so a control taken off the screen does not stay
// enabled. An unbound control is passed over.
template <class T>
void showEnabled(const engine::RefPtr<T>& control, bool on) {
    if (!control) return;
    control->setVisible(on);
    control->setEnabled(on);
}

void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

const Point Chat::kClosedPosition(-480, 320);
const Size Chat::kNameBoxSize(120, 40);
const Size Chat::kWideNameBoxSize(205, 40);
const Size Chat::kLineBoxSize(510, 40);
const Point Chat::kNameBoxPlace(-208, 332);
const Point Chat::kInviteBoxPlace(125, 332);
const Point Chat::kNameBoxOffset(805, -19);
const Point Chat::kLineBoxOffset(610, -19);

Chat* Chat::create() {
    return engine::create<Chat>();
}

bool Chat::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

ChatView* Chat::getChatView() const {
    // The rows belong to the container inside the scroll view. The result is null when the scroll
    // view is unbound or its container has another type, so callers test it.
    return m_scrollViewChat ? dynamic_cast<ChatView*>(m_scrollViewChat->getContainer()) : nullptr;
}

// ---- Layout ----

bool Chat::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    // The layout numbers its items from 1 and the arrays count from 0, so menuItemChannel3 lands
    // in m_menuItemChannel[2]. A name the layout lacks leaves its member null, which is why
    // members are tested before use.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemChannel1", m_menuItemChannel[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemChannel2", m_menuItemChannel[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemChannel3", m_menuItemChannel[2]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItem1", m_menuItem[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItem2", m_menuItem[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItem3", m_menuItem[2]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFriendNum", m_lbmFriendNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFspNum", m_lbmFspNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmChannel1", m_lbbmChannel[0]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmChannel2", m_lbbmChannel[1]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmChannel3", m_lbbmChannel[2]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTheme", m_lbbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFspText", m_lbmFspText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFsp", m_lbmFsp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprName", m_sprName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprName2", m_sprName2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprChat", m_sprChat);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFriendNumBack", m_sprFriendNumBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFspIcon", m_sprFspIcon);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnChat", m_btnChat);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOffChat", m_btnOffChat);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnFsp", m_btnFsp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewChat", m_scrollViewChat);
    return false;
}

engine::Selector<engine::Ref*> Chat::resolveControlSelector(engine::Ref*, const std::string& selectorName) {
    // The strings must match the handler names written in the layout; a name not listed yields an
    // empty selector.
    if (selectorName == "onChat") return engine::selector(this, &Chat::onChat);
    if (selectorName == "offChat") return engine::selector(this, &Chat::offChat);
    if (selectorName == "onFsp") return engine::selector(this, &Chat::onFsp);
    return {};
}

engine::Selector<engine::Ref*> Chat::resolveMenuItemSelector(engine::Ref*, const std::string& selectorName) {
    if (selectorName == "onChannel") return engine::selector(this, &Chat::onChannel);
    if (selectorName == "onSelectMenu") return engine::selector(this, &Chat::onSelectMenu);
    return {};
}

// Sets the starting look, with the first tab and first channel selected. It sends no request and
// calls neither onSelectMenuEx nor onChannelEx, so the list is filled only by a later call.
void Chat::onNodeLoaded(Node*, engine::NodeLoader*) {
    for (int i = 0; i < 3; ++i) {
        setText(m_lbbmChannel[i], uiText("ChatChannel" + std::to_string(i + 1)));
        if (m_lbbmChannel[i]) m_lbbmChannel[i]->setOpacity(i == 0 ? kBrightCaption : kDimmedCaption);
        if (m_menuItemChannel[i])
            i == 0 ? m_menuItemChannel[i]->selected() : m_menuItemChannel[i]->unselected();
        if (m_menuItem[i]) i == 0 ? m_menuItem[i]->selected() : m_menuItem[i]->unselected();
    }
    // The starting channel and menu come from the items' tags, as they do after a tap, so the tags
    // in the layout must agree with the Menu and Channel values.
    if (m_menuItemChannel[0]) m_curChannel = m_menuItemChannel[0]->getTag();
    setText(m_lbbmTheme, uiText("ChatMenu1"));
    if (m_menuItem[0]) m_curMenu = m_menuItem[0]->getTag();
    setText(m_lbmFspText, uiText("ChatFspText"));
    // The list gets -12 and the buttons -11, apart from the panel's own -10, because the panel
    // itself claims touches while it is shown.
    if (m_scrollViewChat) m_scrollViewChat->setTouchPriority(kListPriority);
    for (const auto* button : {&m_btnChat, &m_btnOffChat, &m_btnFsp}) {
        if (*button) (*button)->setTouchPriority(kControlPriority);
    }
}

// The hub's layout gives the panel its z-order, above the hub's buttons.
void Chat::onEnter() {
    Touchable<Sprite>::onEnter();
    scheduleUpdate();
}

void Chat::onExit() {
    unscheduleUpdate();
    Touchable<Sprite>::onExit();
}

// The open panel covers the hub.
bool Chat::onTouchBegan(engine::Touch*) {
    return isVisibleInTree();
}

// Counts towards the next poll only while the panel is visible on the chat tab; any other state
// sets the timer to 0, so coming back starts a full wait. The test is strict: with steps of 0.5 s
// the fortieth reaches 20.0 and still waits, and the forty-first, at 20.5, sends the request.
void Chat::update(float dt) {
    if (!isVisible() || m_curMenu != kChatMenu) {
        m_pollTimer = 0;
        return;
    }
    m_pollTimer += dt;
    if (m_pollTimer <= kPollSeconds) return;
    // Lowered before the request so that the fill it leads to leaves the scroll position alone;
    // setScrollViewChat raises it again.
    m_resetList = false;
    updateChat();
    m_pollTimer = 0;
}

// ---- The text boxes ----

engine::EditBox* Chat::makeBox(const Size& size) {
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithSpriteFrame(engine::SpriteLoader::frameNamed(kBoxFrame));
    // The lines below and the edit box need a background object even when the frame picture is
    // missing. Opacity 0 keeps it unseen in either case.
    if (!background) background = engine::Scale9Sprite::create();
    background->setPreferredSize(size);
    background->setOpacity(0);
    engine::EditBox* box = engine::EditBox::create(size, background);
    if (!box) return nullptr;
    box->setFont(kBoxFont, kBoxFontSize);
    box->setAnchorPoint(Point(0, 0));
    box->setReturnType(engine::KeyboardReturnType::Done);
    box->setInputMode(engine::EditBoxInputMode::SingleLine);
    box->setTouchPriority(kControlPriority);
    return box;
}

// Adds both boxes to the hub and not to the panel, so they neither slide nor hide with it;
// setChatEdtBox has to do the hiding. Their place is worked out from where the panel stands at the
// time of the call. Without a parent no box is created.
void Chat::createChatEdtBox() {
    Node* hub = getParent();
    if (!hub) return;
    m_nameBox = makeBox(kNameBoxSize);
    if (m_nameBox) {
        m_nameBox->setPlaceHolder(uiText("ChatPlaceHolder1"));
        m_nameBox->setPlaceholderFontColor(kNamePlaceholderColour);
        m_nameBox->setFontColor(kNameColour);
        m_nameBox->setMaxLength(kNameBoxLength);
        m_nameBox->setEnabled(false);
        // An unbound mark counts as the default point, so the offset alone then places the box.
        Point mark = m_sprName ? m_sprName->getPosition() : Point();
        m_nameBox->setPosition(convertToWorldSpace(mark + kNameBoxOffset));
        hub->addChild(m_nameBox.get(), kBoxZOrder);
    }
    m_lineBox = makeBox(kLineBoxSize);
    if (m_lineBox) {
        m_lineBox->setPlaceHolder(uiText("ChatPlaceHolder"));
        m_lineBox->setPlaceholderFontColor(engine::Color3B::black());
        m_lineBox->setFontColor(engine::Color3B::black());
        m_lineBox->setMaxLength(kLineBoxLength);
        Point mark = m_sprChat ? m_sprChat->getPosition() : Point();
        m_lineBox->setPosition(convertToWorldSpace(mark + kLineBoxOffset));
        hub->addChild(m_lineBox.get(), kBoxZOrder);
    }
}

// Applies the caller's wish first, then narrows it by channel and by tab. With on true in public
// channel 1, the line box takes input while the name box is visible but disabled.
void Chat::setChatEdtBox(bool on) {
    showEnabled(m_nameBox, on);
    showEnabled(m_lineBox, on);
    // The name box is the addressee of private lines only; the guild
    // channel takes none either.
    if (m_nameBox && m_curChannel != kPrivateChannel) m_nameBox->setEnabled(false);
    // Off the chat tab both boxes go, whatever was asked. The invitations channel shows the name
    // box by itself, in applyFriendsChannel.
    if (m_curMenu != kChatMenu) {
        showEnabled(m_nameBox, false);
        showEnabled(m_lineBox, false);
    }
}

void Chat::placeBox(engine::EditBox* box, const Point& inPanel, const Size& size) {
    if (!box) return;
    // The box is not a child of the panel, so a point in the panel must be converted, and the
    // result depends on where the panel stands now.
    box->setPosition(convertToWorldSpace(inPanel));
    box->setContentSize(size);
}

// ---- Menus and channels ----

void Chat::onSelectMenu(engine::Ref* sender) {
    engine::Audio::getInstance()->playEffect(kTabSound);
    if (auto* item = dynamic_cast<Node*>(sender)) m_curMenu = item->getTag();
    onSelectMenuEx();
}

// Applies the tab again even when it is already the current one: the tabs are all unselected, then
// the chosen one is lit and its captions are written. Through onChannelEx the chat and friends
// tabs end in a request, so each call can cost a trip to the service.
void Chat::onSelectMenuEx() {
    setText(m_lbbmTheme, uiText("ChatMenu" + std::to_string(m_curMenu)));
    for (const auto& tab : m_menuItem) {
        if (tab) tab->unselected();
    }
    switch (m_curMenu) {
        case kChatMenu:
            if (m_menuItem[0]) m_menuItem[0]->selected();
            for (int i = 0; i < 3; ++i)
                setText(m_lbbmChannel[i], uiText("ChatChannel" + std::to_string(i + 1)));
            show(m_lbbmChannel[2], true);
            showEnabled(m_menuItemChannel[2], true);
            // The guild frame is a child of this panel and would stay on it, so the other two tabs
            // have to take it away.
            onCloseGuild();
            break;
        case kFriendsMenu:
            if (m_menuItem[1]) m_menuItem[1]->selected();
            setText(m_lbbmChannel[0], uiText("ChatChannelFriend1"));
            setText(m_lbbmChannel[1], uiText("ChatChannelFriend2"));
            setText(m_lbbmChannel[2], "");
            show(m_lbbmChannel[2], false);
            // The friends tab has two channels, so the third item is hidden and disabled; only the
            // chat tab brings it back.
            showEnabled(m_menuItemChannel[2], false);
            onCloseGuild();
            break;
        case kGuildMenu:
            if (m_menuItem[2]) m_menuItem[2]->selected();
            setText(m_lbbmChannel[0], "");
            setText(m_lbbmChannel[1], "");
            onOpenGuild();
            break;
        default:
            break;
    }
    // The old channel cannot be kept, because a number changes its meaning with the tab: 2 is the
    // private channel under chat and the invitations under friends.
    if (m_menuItemChannel[0]) m_curChannel = m_menuItemChannel[0]->getTag();
    onChannelEx();
}

void Chat::onChannel(engine::Ref* sender) {
    engine::Audio::getInstance()->playEffect(kTabSound);
    if (auto* item = dynamic_cast<Node*>(sender)) m_curChannel = item->getTag();
    onChannelEx();
}

// Clears the mark on all three channels, so that the apply method has just one to light. An
// unknown menu leaves them dimmed and sends nothing.
void Chat::onChannelEx() {
    for (int i = 0; i < 3; ++i) {
        if (m_menuItemChannel[i]) m_menuItemChannel[i]->unselected();
        if (m_lbbmChannel[i]) m_lbbmChannel[i]->setOpacity(kDimmedCaption);
    }
    switch (m_curMenu) {
        case kChatMenu:
            applyChatChannel();
            break;
        case kFriendsMenu:
            applyFriendsChannel();
            break;
        case kGuildMenu:
            applyGuildChannel();
            break;
        default:
            break;
    }
}

void Chat::applyChatChannel() {
    // The check keeps the index inside the arrays of three: channel 3 uses element 2, while 0 or 4
    // would light nothing.
    if (m_curChannel >= 1 && m_curChannel <= 3) {
        if (m_menuItemChannel[m_curChannel - 1]) m_menuItemChannel[m_curChannel - 1]->selected();
        if (m_lbbmChannel[m_curChannel - 1]) m_lbbmChannel[m_curChannel - 1]->setOpacity(kBrightCaption);
    }
    const bool privateLine = m_curChannel == kPrivateChannel;
    if (m_nameBox) {
        // goChat sends whatever this box holds as the addressee, so a name typed for the private
        // channel is wiped before lines go to another one.
        m_nameBox->setText("");
        m_nameBox->setPlaceHolder(uiText(privateLine ? "ChatPlaceHolder2" : "ChatPlaceHolder1"));
        m_nameBox->setEnabled(privateLine);
        m_nameBox->setVisible(true);
    }
    show(m_sprName, privateLine);
    placeBox(m_nameBox.get(), kNameBoxPlace, kNameBoxSize);
    show(m_sprName2, false);
    show(m_sprChat, true);
    showEnabled(m_lineBox, true);
    showEnabled(m_btnChat, true);
    for (const auto* node : {&m_sprFriendNumBack, &m_sprFspIcon}) show(*node, false);
    for (const auto* label : {&m_lbmFriendNum, &m_lbmFspText, &m_lbmFspNum, &m_lbmFsp}) show(*label, false);
    showEnabled(m_btnFsp, false);
    updateChat();
}

// Both branches set each shared control explicitly, because the panel may come from the chat tab
// or from the other friends channel. The friend list shows the count; the invitations show the
// name box and the invite button. One request serves both, told apart by the channel it carries.
void Chat::applyFriendsChannel() {
    if (m_curChannel == kFriendListChannel) {
        if (m_menuItemChannel[0]) m_menuItemChannel[0]->selected();
        if (m_lbbmChannel[0]) m_lbbmChannel[0]->setOpacity(kBrightCaption);
        showEnabled(m_nameBox, false);
        placeBox(m_nameBox.get(), kNameBoxPlace, kNameBoxSize);
        setText(m_lbmFsp, uiText("ChatFsp1"));
        show(m_sprName, false);
        show(m_sprName2, false);
        show(m_sprFriendNumBack, true);
        show(m_lbmFriendNum, true);
        show(m_lbmFspText, false);
        show(m_sprFspIcon, false);
        show(m_lbmFspNum, false);
        showEnabled(m_btnFsp, false);
        show(m_lbmFsp, false);
    } else if (m_curChannel == kInvitationsChannel) {
        if (m_menuItemChannel[1]) m_menuItemChannel[1]->selected();
        if (m_lbbmChannel[1]) m_lbbmChannel[1]->setOpacity(kBrightCaption);
        if (m_nameBox) {
            m_nameBox->setPlaceHolder(uiText("ChatPlaceHolder2"));
            m_nameBox->setText("");
        }
        showEnabled(m_nameBox, true);
        // The box moves and widens from 120 to 205 here; applyChatChannel and the friend list put
        // it back.
        placeBox(m_nameBox.get(), kInviteBoxPlace, kWideNameBoxSize);
        setText(m_lbmFsp, uiText("ChatFsp2"));
        show(m_sprName, false);
        show(m_sprName2, true);
        for (const auto* node : {&m_sprFriendNumBack, &m_sprFspIcon}) show(*node, false);
        for (const auto* label : {&m_lbmFriendNum, &m_lbmFspText, &m_lbmFspNum}) show(*label, false);
        showEnabled(m_btnFsp, true);
        show(m_lbmFsp, true);
    }
    show(m_sprChat, false);
    showEnabled(m_lineBox, false);
    showEnabled(m_btnChat, false);
    updateFriend();
}

void Chat::applyGuildChannel() {
    show(m_sprName, false);
    show(m_sprName2, false);
    show(m_sprChat, false);
    showEnabled(m_nameBox, false);
    showEnabled(m_lineBox, false);
    showEnabled(m_btnChat, false);
    for (const auto* node : {&m_sprFriendNumBack, &m_sprFspIcon}) show(*node, false);
    for (const auto* label : {&m_lbmFriendNum, &m_lbmFspText, &m_lbmFspNum, &m_lbmFsp}) show(*label, false);
    showEnabled(m_btnFsp, false);
    updateUnion();
}

void Chat::updateUnion() {
    // Three empty vectors give the view no rows, so the last tab's lines are not carried over into
    // the guild tab.
    setScrollViewChat({}, {}, {});
    clearAttention(kInvitationChannelDot);
}

// ---- The list ----

void Chat::setScrollViewChat(const std::vector<ChatData>& chats, const std::vector<FriendData>& friends,
                             const std::vector<Invitation>& invitations) {
    ChatView* view = getChatView();
    if (!view) return;
    // setChatView hands back the height of the rows here. A height of 0 leaves the scroll size and
    // position as they were.
    int height = 0;
    view->setChatView(height, chats, friends, invitations);
    if (height != 0 && m_scrollViewChat) {
        m_scrollViewChat->setContentSize(
            Size(m_scrollViewChat->getContentSize().width, static_cast<float>(height)));
        // The offset is asked for only after the new height is set, so that it fits the new rows.
        if (m_resetList)
            m_scrollViewChat->setContentOffset(Point(0, m_scrollViewChat->minContainerOffset().y), false);
    }
    // A lowered flag serves one fill; the next one shows the list's start again.
    m_resetList = true;
}

void Chat::showFriendNum(int friends) {
    setText(m_lbmFriendNum, uiText("ChatFriendNum1") + std::to_string(friends) + uiText("ChatFriendNum2"));
    setText(m_lbmFspNum, "0");
}

// ---- Requests ----

void Chat::onChat(engine::Ref*) {
    PopupSupport::playButtonSound();
    goChat();
}

void Chat::goChat() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !m_lineBox) return;
    // The text is copied before the box is emptied, and the lambda keeps its own copy, so
    // goChatResult can put it back. Meanwhile the box is free for the next line.
    std::string line = m_lineBox->getText();
    m_lineBox->setText("");
    std::string addressee = m_nameBox ? m_nameBox->getText() : "";
    WebRequest(WebRequest::Host::Game, kGameService, "setChat")
        .field("uid", logic->getUserId())
        .field("channel", m_curChannel)
        .field("chat", line)
        .field("toname", addressee)
        .field("toGuild", logic->getGuildId())
        .send(this, WebRequest::Handler([this, line](WebAnswer& answer) { goChatResult(answer, line); }));
}

// A send that fails gives the typed line back, unless the player has
// started a new one meanwhile.
void Chat::goChatResult(WebAnswer& answer, const std::string& line) {
    auto restore = [&] {
        if (m_lineBox && m_lineBox->getText().empty()) m_lineBox->setText(line);
    };
    if (answer.failed()) {
        restore();
        return;
    }
    int result = 0;
    if (!answer.readable() || !ChatDocument::result(answer, result)) return;
    // On 0 the answer carries chat rows as text inside its chat element, and that text is read as
    // a document of its own. The list is refilled at once, without waiting for a poll.
    if (result == 0) {
        std::string text = WebAnswer::childText(answer.root(), "chat");
        std::vector<ChatData> chats;
        if (!text.empty() && ChatDocument::read(text, "ChatData", chats)) {
            setScrollViewChat(chats, {}, {});
            if (m_lineBox) m_lineBox->setText("");
        }
    } else if (result == 1 || result == 2) {
        // A refusal, 1 or 2, gives the line back and picks ChatError1 or ChatError2.
        restore();
        MessageBox2::onSetMessage(uiText(result == 1 ? "ChatError1" : "ChatError2"), getParent(), true, "",
                                  nullptr);
    }
}

void Chat::updateChat() {
    std::shared_ptr<ClientLogic> logic = DC();
    // Cleared before the check below, so the dot goes even when no request can be sent.
    clearAttention(kPrivateLineDot);
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGameService, "getChat")
        .field("uid", logic->getUserId())
        .field("channel", m_curChannel)
        .send(this, &Chat::updateChatResult);
}

void Chat::updateChatResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    std::string text = answer.rootText();
    std::vector<ChatData> chats;
    // Empty text or a failed read keeps the rows already shown. The question about invitations
    // follows either way, so a poll refreshes the friends tab's dot too.
    if (!text.empty() && ChatDocument::read(text, "ChatData", chats)) setScrollViewChat(chats, {}, {});
    updateFriendInvitationData();
    // The boxes hang on the hub, so an answer that comes after the panel was hidden must not turn
    // them on.
    if (isVisible()) setChatEdtBox(true);
    clearAttention(kInvitationChannelDot);
}

void Chat::updateFriend() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kGameService, "updateFriend");
    request.field("senderUID", logic->getUserId()).field("channel", m_curChannel);
    if (getParent()) request.overlay(getParent());
    request.send(this, &Chat::updateFriendResult);
}

void Chat::updateFriendResult(WebAnswer& answer) {
    int result = 0;
    if (!answer.readable() || !ChatDocument::result(answer, result) || result != 0) return;
    std::string friendsText = WebAnswer::childText(answer.root(), "friendDatas");
    std::string invitationsText = WebAnswer::childText(answer.root(), "invitations");
    // Friends come first; invitations are read only when the friends text is empty. If both are
    // empty, the present rows stay.
    if (!friendsText.empty()) {
        std::vector<FriendData> friends;
        if (ChatDocument::read(friendsText, "FriendData", friends)) {
            setScrollViewChat({}, friends, {});
            showFriendNum(static_cast<int>(friends.size()));
        }
    } else if (!invitationsText.empty()) {
        std::vector<Invitation> invitations;
        if (ChatDocument::read(invitationsText, "Invitation", invitations))
            setScrollViewChat({}, {}, invitations);
    }
    // The dot on the friends tab doubles as the record that invitations are waiting. The search
    // ends before createAttention is called, since that changes m_dots.
    bool waiting = std::any_of(m_dots.begin(), m_dots.end(), [](const engine::RefPtr<engine::Sprite>& dot) {
        return dot->getTag() == kInvitationTabDot;
    });
    if (waiting) {
        createAttention(getChannelItem(kInvitationsChannel), kInvitationChannelDot, kChannelStyle);
    } else {
        clearAttention(kInvitationChannelDot);
    }
}

void Chat::onFsp(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The menu is tested as well as the channel, because channel 2 is also the private channel of
    // the chat tab.
    if (m_curMenu == kFriendsMenu && m_curChannel == kInvitationsChannel) inviteFriend();
}

void Chat::inviteFriend() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    std::string name = m_nameBox ? m_nameBox->getText() : "";
    if (m_nameBox) m_nameBox->setText("");
    WebRequest request(WebRequest::Host::Game, kGameService, "inviteFriend");
    request.field("senderUID", logic->getUserId()).field("inviteName", name);
    if (getParent()) request.overlay(getParent());
    request.send(this, &Chat::inviteFriendResult);
}

void Chat::inviteFriendResult(WebAnswer& answer) {
    int result = 0;
    if (!answer.readable() || !ChatDocument::scalar(answer, result)) return;
    // Results 0 to 4 map to ChatInvite1 to ChatInvite5, so 3 shows ChatInvite4. Other values are
    // dropped, as is an answer that finds no hub to show the message on.
    if (result < 0 || result > 4 || !getParent()) return;
    MessageBox2::onSetMessage(uiText("ChatInvite" + std::to_string(result + 1)), getParent(), true, "",
                              nullptr);
}

void Chat::updateFriendInvitationData() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kGameService, "getFriendInvitation")
        .field("uid", logic->getUserId())
        .send(this, &Chat::updateFriendInvitationDataResult);
}

void Chat::updateFriendInvitationDataResult(WebAnswer& answer) {
    int flag = 0;
    if (!answer.readable() || !ChatDocument::scalar(answer, flag)) return;
    // Here 0 puts the dot on the friends tab, and any other value clears the invitation dots of
    // both the panel and the hub. updateFriendResult later reads the tab's dot to mark the
    // invitations channel.
    if (flag != 0) {
        clearAttention(kInvitationTabDot);
        clearAttention(kInvitationChannelDot);
        clearHubAttention(kHubInvitationDot);
    } else {
        createAttention(getMenuItem(kFriendsMenu), kInvitationTabDot, kTabStyle);
    }
}

// ---- The guild tab ----

void Chat::onOpenGuild() {
    // Tapping the tab again keeps the present frame; without this test each tap would add another.
    if (m_guildFrame) return;
    m_guildFrame = GuildFrame::Load();
    if (!m_guildFrame) return;
    const Size& size = getContentSize();
    m_guildFrame->setPosition(size.width / 2, size.height / 2);
    addChild(m_guildFrame.get());
}

void Chat::onCloseGuild() {
    if (!m_guildFrame) return;
    m_guildFrame->removeFromParentAndCleanup(true);
    // If the pointer stayed set, onOpenGuild would take the frame as still open and load no new
    // one.
    m_guildFrame = nullptr;
}

// ---- Closing ----

void Chat::offChat(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Hiding waits for the slide: onClosed runs as the second step, after 0.2 s, because an
    // earlier setVisible(false) would cut the movement short. The boxes are switched off right
    // away, since they would otherwise stand still on the hub while the panel moves.
    runAction(engine::Sequence::create(engine::MoveTo::create(kSlideSeconds, kClosedPosition),
                                       engine::CallFunc::create(this, &Chat::onClosed)));
    onCloseGuild();
    setChatEdtBox(false);
}

// The rows stay until the slide has ended. Hiding the panel also stops the polling in update and
// the claiming of touches, since both test visibility.
void Chat::onClosed() {
    if (ChatView* view = getChatView()) view->clearChatView();
    setVisible(false);
}

// ---- Red dots ----

void Chat::createAttention(Node* node, int id, int style) {
    // The old dot of this id goes even when node is null, so such a call amounts to
    // clearAttention.
    clearAttention(id);
    if (!node) return;
    engine::Sprite* dot = engine::Sprite::create();
    PopupSupport::showFrame(dot, kDotPicture);
    dot->setScale(0.7f);
    // The place depends on the carrier: (100, 12) on a channel item, (20, 70) on a tab. Another
    // style leaves the dot at its default position.
    if (style == kChannelStyle) dot->setPosition(100, 12);
    if (style == kTabStyle) dot->setPosition(20, 70);
    // The tag is the only record of the id; clearAttention and updateFriendResult find the dot by
    // it.
    dot->setTag(id);
    node->addChild(dot);
    m_dots.emplace_back(dot);
}

// Takes the dots of one id off their nodes and out of the list in one pass. While the predicate
// detaches a match, the RefPtr in m_dots still holds the sprite; erase then drops the leftover
// end. An id without dots changes nothing.
void Chat::clearAttention(int id) {
    auto gone = std::remove_if(m_dots.begin(), m_dots.end(), [id](const engine::RefPtr<engine::Sprite>& dot) {
        if (dot->getTag() != id) return false;
        dot->removeFromParentAndCleanup(true);
        return true;
    });
    m_dots.erase(gone, m_dots.end());
}

// The hub numbers its dots apart from the panel's: its invitations dot is 9, against 2 and 3 here.
// A missing parent or one of another class is passed over.
void Chat::clearHubAttention(int id) {
    if (auto* hub = dynamic_cast<MainScene*>(getParent())) hub->clearAttention(id);
}
