/*
 * Shows one friend and sends the gift, duel and deletion requests about that friend. Load builds
 * the nodes and the fixed captions, and setChatFriendMsg must follow it, because it fills those
 * nodes and stores m_name, the key by which the requests name the friend. Gift and deletion can
 * pass through a question box first, whose OK calls the matching Ex method; each answer then
 * arrives in its own result method. Fresh friend lists go back to the chat panel through a weak
 * reference, so the panel may disappear while the popup is open.
 */
#include "Client/CommonUI/ChatFriendMsg.h"

#include <tinyxml.h>

#include <vector>

#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ChatDocument.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/FriendData.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameApp.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"

using engine::Node;

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/ChatFriendMsg";
constexpr const char* kGameService = "velmora.asmx";

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A node that the layout lacks leaves its member null, and its text is then skipped.
void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& text) {
    if (label) label->setString(text);
}

}  // namespace

ChatFriendMsg* ChatFriendMsg::create() {
    return engine::create<ChatFriendMsg>();
}

// The class is registered before the read, so that the reader can build the layout's root as a
// ChatFriendMsg.
ChatFriendMsg* ChatFriendMsg::Load() {
    engine::registerClass<ChatFriendMsg, engine::SpriteLoader>("ChatFriendMsg");
    return engine::LayoutReader::read<ChatFriendMsg>("ChatFriendMsg");
}

bool ChatFriendMsg::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

// Layout nodes are tied to members by these strings, so renaming a node in the layout without
// changing its line here leaves the member null. That is why the code below checks members before
// using them.
bool ChatFriendMsg::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labName", m_labName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmTheme", m_lbmTheme);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmLv", m_lbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFrame", m_sprFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprGift1", m_sprGift1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmForce", m_lbmForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFsp", m_lbmFsp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmUnion", m_lbmUnion);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmInform", m_lbmInform);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmDelete", m_lbmDelete);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmGift", m_lbmGift);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmGift1", m_lbmGift1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmGift2", m_lbmGift2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmCompete", m_lbmCompete);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnInform", m_btnInform);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDelete", m_btnDelete);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnGift", m_btnGift);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCompete", m_btnCompete);
    return false;
}

// Maps the handler names written in the layout to methods; an unknown name gets an empty selector.
engine::Selector<engine::Ref*> ChatFriendMsg::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &ChatFriendMsg::onClose);
    if (selectorName == "onDelete") return engine::selector(this, &ChatFriendMsg::onDelete);
    if (selectorName == "onGift") return engine::selector(this, &ChatFriendMsg::onGift);
    if (selectorName == "onCompete") return engine::selector(this, &ChatFriendMsg::onCompete);
    return {};
}

// Sets what is the same for each friend. The values that depend on the friend wait for
// setChatFriendMsg.
void ChatFriendMsg::onNodeLoaded(Node*, engine::NodeLoader*) {
    setText(m_lbmTheme, uiText("ChatFriendMsg1"));
    setText(m_lbmInform, uiText("ChatFriendMsgInform"));
    setText(m_lbmDelete, uiText("ChatFriendMsgDelete"));
    setText(m_lbmGift, uiText("ChatFriendMsg2"));
    setText(m_lbmCompete, uiText("ChatFriendMsg3"));
    setText(m_lbmGift1, uiText("ChatFriendMsg6"));
    setText(m_lbmGift2, uiText("ChatFriendMsg7"));
    // The popup itself claims each touch, so its buttons get a priority of their own, -21 against
    // the popup's -20, to be asked first.
    for (const auto* button : {&m_btnClose, &m_btnInform, &m_btnDelete, &m_btnGift, &m_btnCompete}) {
        if (*button) (*button)->setTouchPriority(kButtonPriority);
    }
    if (m_btnInform) m_btnInform->setEnabled(false);
}

// Modal: nothing under the popup takes a touch.
bool ChatFriendMsg::onTouchBegan(engine::Touch*) {
    return true;
}

// The friend's data is copied into labels and m_name and the pointer is not kept, so the caller's
// record may go away after the call. Without a friend only the panel is stored and the nodes stay
// as laid out.
void ChatFriendMsg::setChatFriendMsg(Chat* panel, const FriendData* friendData) {
    m_panel.reset(panel);
    if (!friendData) return;
    m_name = friendData->name;
    // avatarFrame gives an empty string for a class outside 1-5, so the first character tells
    // whether there is a portrait; otherwise the laid-out picture stays.
    if (*ChatSingle::avatarFrame(friendData->party))
        PopupSupport::showFrame(m_sprPic.get(), ChatSingle::avatarFrame(friendData->party));
    PopupSupport::show(m_sprPic, true);
    PopupSupport::showFrame(m_sprFrame.get(), kFrame);
    setText(m_lbmLv, std::to_string(friendData->lv));
    if (m_labName) m_labName->setString(friendData->name);
    setText(m_lbmForce, "0");
    setText(m_lbmFsp, std::to_string(friendData->friendhood));
    setText(m_lbmUnion, uiText("ChatSingle5"));
    std::shared_ptr<ClientLogic> logic = DC();
    // With 2 free gifts left only m_lbmGift shows; with 0, or without the client logic, the other
    // three gift nodes show instead. onGift later reads this visibility to decide whether to ask
    // first, so the four must be switched together.
    const bool free = logic && logic->getFreeGift() > 0;
    PopupSupport::show(m_lbmGift, free);
    PopupSupport::show(m_lbmGift1, !free);
    PopupSupport::show(m_sprGift1, !free);
    PopupSupport::show(m_lbmGift2, !free);
}

void ChatFriendMsg::onClose(engine::Ref*) {
    PopupSupport::playButtonSound();
    removeFromParentAndCleanup(true);
}

// ---- The gift ----

void ChatFriendMsg::onGift(engine::Ref*) {
    // Busy means that a gift has gone through and its closing animation is running; a second gift
    // in that time would be sent for a popup about to vanish.
    if (m_busy) return;
    // The decision follows what the player sees on the button, as set when the popup was filled,
    // and not the current count of free gifts.
    if (m_lbmGift && m_lbmGift->isVisible()) {
        onGiftEx();
        return;
    }
    std::string question = uiText("ChatFriendMsg8") + m_name + "?";
    MessageBox3::onSetMessage(question, getParent(), true,
                              engine::CallFunc::create(this, &ChatFriendMsg::onGiftEx), "", false);
}

// Reached directly for a free gift and from the question's OK otherwise; the request is the same,
// and the server's answer tells what it cost. Without an own role the theme is built with an empty
// name.
void ChatFriendMsg::onGiftEx() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    std::shared_ptr<Role> role = logic->getOwnRole();
    std::string theme = uiText("ChatFriendMsg10") + (role ? role->m_name : "") + uiText("ChatFriendMsg11");
    WebRequest request(WebRequest::Host::Game, kGameService, "onGift");
    request.field("uid", logic->getUserId())
        .field("frdName", m_name)
        .field("theme", theme)
        .field("msg", uiText("ChatFriendMsg12"));
    if (getParent()) request.overlay(getParent());
    request.send(this, &ChatFriendMsg::onGiftResult);
}

// Only the counts the answer names change: a missing one is not a zero.
void ChatFriendMsg::onGiftResult(WebAnswer& answer) {
    int result = 0;
    std::shared_ptr<ClientLogic> logic = DC();
    // ChatDocument::result is true only when the root exists, so the root can be used below
    // without a check of its own.
    if (!answer.readable() || !logic || !ChatDocument::result(answer, result)) return;
    TiXmlElement* root = answer.root();
    // Result 1 is a refusal for lack of diamonds: nothing is updated and the popup stays open
    // behind the question, whose OK leads to the shop.
    if (result == 1) {
        MessageBox3::onSetMessage(uiText("DiamendNotEnough"), getParent(), true,
                                  engine::CallFunc::create(this, &ChatFriendMsg::onDiamondNotEnough), "",
                                  false);
        return;
    }
    // Result 0 is the success here; other codes change nothing and leave the popup open for
    // another try.
    if (result != 0) return;
    if (root->FirstChildElement("freeGift")) logic->setFreeGift(WebAnswer::childInt(root, "freeGift"));
    std::shared_ptr<Role> role = logic->getOwnRole();
    if (role && root->FirstChildElement("diamond")) {
        role->m_diamond = WebAnswer::childInt(root, "diamond");
        // The role is updated before the event is sent, so a listener that reads the role sees the
        // same number as the event carries.
        auto diamonds = EV_UpdateDiamend::create();
        diamonds->diamond = role->m_diamond;
        logic->notify(diamonds);
    }
    refillFriends(answer);
    // Stays set until removeChildCallBack, which the floating text's last action calls.
    m_busy = true;
    floatGiftText();
}

// The text starts at the popup's centre, rises 50 in 0.5 s, then 30 more in 0.3 s while fading, so
// it ends 80 higher after 0.8 s. The sequence's last step then closes the popup.
void ChatFriendMsg::floatGiftText() {
    engine::LabelBMFont* text = engine::LabelBMFont::create(uiText("ChatFriendMsg9"), kFloatFont);
    if (!text) return;
    text->setScale(kFloatScale);
    text->setColor(engine::Color3B{255, 255, 0});
    const engine::Size& size = getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    // The popup is the label's parent and so keeps it alive, which makes the raw pointer handed to
    // the final callback usable.
    addChild(text);
    text->runAction(engine::Sequence::create(
        engine::MoveBy::create(kRiseSeconds, engine::Point(0, kRise)),
        engine::Spawn::create(engine::MoveBy::create(kFadeSeconds, engine::Point(0, kFadeRise)),
                              engine::FadeOut::create(kFadeSeconds)),
        engine::CallFuncND::create(this, &ChatFriendMsg::removeChildCallBack, static_cast<void*>(text))));
}

// Removing the popup can drop its last reference while this method still runs, so keep holds it to
// the end. The parent check skips a label that has already been taken out of the popup.
void ChatFriendMsg::removeChildCallBack(Node*, void* child) {
    engine::RefPtr<ChatFriendMsg> keep(this);
    if (auto* node = static_cast<Node*>(child); node && node->getParent() == this) removeChild(node, true);
    m_busy = false;
    removeFromParentAndCleanup(true);
}

// The shop pops itself when it closes: pushed over the hub, it returns
// there.
void ChatFriendMsg::onDiamondNotEnough() {
    // The popup leaves the hub before the shop is pushed, so it is gone when the shop returns
    // there; keep holds it until this callback is done.
    engine::RefPtr<ChatFriendMsg> keep(this);
    removeFromParentAndCleanup(true);
    engine::Director::getInstance()->pushScene(ShopScene::scene());
}

// "friendDatas" is a second XML document stored as text, so it is parsed on its own. A list
// without friends is valid and returns 0, which differs from the -1 for no panel, no text or an
// unreadable document. Callers read the result first, which proves that the answer has a root.
int ChatFriendMsg::refillFriends(WebAnswer& answer) {
    Chat* panel = m_panel.get();
    std::string text = WebAnswer::childText(answer.root(), "friendDatas");
    std::vector<FriendData> friends;
    if (!panel || text.empty() || !ChatDocument::read(text, "FriendData", friends)) return -1;
    // Only the middle list is filled, so the panel is refilled with friend rows and no chat lines
    // or invitations.
    panel->setScrollViewChat({}, friends, {});
    return static_cast<int>(friends.size());
}

// ---- The duel ----

void ChatFriendMsg::onCompete(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_busy || !logic) return;
    WebRequest request(WebRequest::Host::Game, kGameService, "onCompete");
    request.field("sender_uid", logic->getUserId()).field("frdName", m_name);
    if (getParent()) request.overlay(getParent());
    request.send(this, &ChatFriendMsg::onCompeteResult);
}

// Here 1 means success, while gift and deletion use 0. The opponent comes as a "Table" child of
// the root, and without it no battle starts, even with result 1.
void ChatFriendMsg::onCompeteResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!answer.readable() || !logic) return;
    engine::RefPtr<ChatFriendMsg> keep(this);
    int result = 0;
    TiXmlElement* table = answer.root()->FirstChildElement("Table");
    if (table && ChatDocument::result(answer, result) && result == 1) {
        // The opponent is read into a new role with a card manager of its own, so the player's own
        // role and cards are not written to.
        auto opponent = std::make_shared<Role>();
        logic->readRole(table, opponent, std::make_shared<CardManager>());
        // The order matters: the own role is selected, the battle is created with the opponent and
        // the stored-team mode, and only then is it started.
        auto select = REQ_SelectRole::create();
        select->role = logic->getOwnRole();
        logic->sentToServer(select);
        auto create = REQ_CreateBattle::create();
        create->mode = kStoredTeamMode;
        create->opponentRole = opponent;
        logic->sentToServer(create);
        logic->sentToServer(REQ_StartBattle::create());
        logic->setCompete(true);
    }
    // A refused duel closes the popup as well, without a message.
    removeFromParentAndCleanup(true);
}

// ---- The deletion ----

void ChatFriendMsg::onDelete(engine::Ref*) {
    if (m_busy) return;
    std::string question = uiText("ChatFriendMsg4") + m_name + uiText("ChatFriendMsg5");
    MessageBox3::onSetMessage(question, getParent(), true,
                              engine::CallFunc::create(this, &ChatFriendMsg::onDeleteEx), "", false);
}

// Runs only after the question's OK, since onDelete itself sends nothing.
void ChatFriendMsg::onDeleteEx() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kGameService, "deleteFriend");
    request.field("senderUID", logic->getUserId()).field("deleteName", m_name);
    if (getParent()) request.overlay(getParent());
    request.send(this, &ChatFriendMsg::onDeleteResult);
}

void ChatFriendMsg::onDeleteResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    // The refill and the removal can both release the popup, and members are still used in
    // between.
    engine::RefPtr<ChatFriendMsg> keep(this);
    int result = 0;
    if (ChatDocument::result(answer, result) && result == 0) {
        int friends = refillFriends(answer);
        // The count changes only with a list that was really read: 0 is shown after the last
        // friend is deleted, while -1 leaves the old number.
        if (Chat* panel = m_panel.get(); panel && friends >= 0) panel->showFriendNum(friends);
    }
    removeFromParentAndCleanup(true);
}
