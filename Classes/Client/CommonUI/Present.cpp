/*
 * Runs the page on which a player redeems a gift code. Loading the layout puts two edit fields on
 * the running scene, outside the page, so the page has to remove them itself. onPresent checks the
 * bag and sends the code; onPresentResult then shows a refusal or takes over the new bag and
 * diamond total and opens a popup for each reward it knows. The hub, held as the owner, shows the
 * diamond gain and releases the page on Back.
 */
#include "Client/CommonUI/Present.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/actions/CallFuncND.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/Present";
constexpr const char* kGameService = "velmora.asmx";

// Answers of onPresent: 1 redeemed, 2-5 refused with their messages.
constexpr int kRedeemed = 1;
constexpr int kFirstRefusal = 2;
constexpr int kLastRefusal = 5;

constexpr int kItemReward = 3;
constexpr int kCardReward = 4;
constexpr int kDiamondReward = 5;

const engine::Color3B kDiamondColour{255, 255, 0};

std::string ui(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class Label>
void setText(const engine::RefPtr<Label>& label, const char* key) {
    if (label) label->setString(ui(key));
}

}  // namespace

// Kept outside any page, so it can be set before one exists. A page reads it once, while loading;
// a later change does not reach a page already open.
std::string Present::s_inviteCode;

Present* Present::create() {
    return engine::create<Present>();
}

Present* Present::Load() {
    return engine::LayoutReader::read<Present>("Present");
}

void Present::setInviteCode(const std::string& code) {
    s_inviteCode = code;
}

bool Present::init() {
    if (!Sprite::init()) return false;
    setTouchPriority(kTouchPriority);
    return true;
}

Present::~Present() {
    removeFields();
}

bool Present::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOnPresent", m_btnOnPresent);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOnPresent", m_labBMBtnOnPresent);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnOnBack", m_btnOnBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnOnBack", m_labBMBtnOnBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labPresentCode", m_labPresentCode);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMPresent1", m_labBMPresent1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labPresent2", m_labPresent2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labPresent3", m_labPresent3);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMPresent4", m_labBMPresent4);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprEdt1", m_sprEdt1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprEdt2", m_sprEdt2);
    return false;
}

engine::Selector<engine::Ref*> Present::resolveControlSelector(engine::Ref*,
                                                               const std::string& selectorName) {
    if (selectorName == "onPresent") return engine::selector(this, &Present::onPresent);
    if (selectorName == "onBack") return engine::selector(this, &Present::onBack);
    return {};
}

void Present::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setText(m_labBMBtnOnPresent, "Present1");
    setText(m_labBMBtnOnBack, "Present2");
    setText(m_labBMPresent1, "Present3");
    setText(m_labPresent2, "Present4");
    setText(m_labPresent3, "Present5");
    setText(m_labBMPresent4, "Present6");
    for (const auto& button : {m_btnOnPresent, m_btnOnBack})
        if (button) button->setTouchPriority(kButtonPriority);
    // The markers are crossed: the gift code lies over the second one, the invite code over the
    // first. Either field may be null, so later uses test it.
    m_giftField = addField(m_sprEdt2.get(), "PresentDialog1", kGiftFontSize);
    m_inviteField = addField(m_sprEdt1.get(), "PresentDialog2", kInviteFontSize);
    if (m_inviteField) m_inviteField->setText(s_inviteCode);
    if (m_labPresentCode) {
        m_labPresentCode->setString(s_inviteCode);
        m_labPresentCode->setVisible(false);
    }
}

// The popup is not placed yet: its marker's point in window coordinates
// plus the centre is where the marker stands once the hub has centred it.
engine::EditBox* Present::addField(engine::Sprite* marker, const char* placeholder, float fontSize) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFieldFrame);
    if (!frame) frame = engine::Scale9Sprite::create();
    // Without a running scene there is nothing to hold the field, so none is made.
    if (!running || !frame) return nullptr;
    frame->setOpacity(0);
    engine::EditBox* field = engine::EditBox::create(engine::Size(kFieldWidth, kFieldHeight), frame);
    if (!field) return nullptr;
    field->setInputMode(engine::EditBoxInputMode::SingleLine);
    field->setPlaceHolder(ui(placeholder));
    field->setFont(kFont, fontSize);
    field->setFontColor(engine::Color3B::white());
    field->setAnchorPoint(engine::Point(0.5f, 0.5f));
    field->setReturnType(engine::KeyboardReturnType::Done);
    field->setTouchPriority(kButtonPriority);
    // Without a placed marker the point stays at the origin, and the field lands on the centre
    // offset alone.
    engine::Point at;
    if (marker && marker->getParent()) at = marker->getParent()->convertToWorldSpace(marker->getPosition());
    field->setPosition(engine::Point(at.x + kCentreX, at.y + kCentreY));
    running->addChild(field);
    return field;
}

void Present::removeFields() {
    // The loop goes over the addresses of the members, so that the members themselves become null.
    // That lets onExit and the destructor both call this: the second call finds nothing to remove.
    for (engine::RefPtr<engine::EditBox>* field : {&m_giftField, &m_inviteField}) {
        if (*field) (*field)->removeFromParentAndCleanup(true);
        *field = nullptr;
    }
}

void Present::onExit() {
    // The fields are not children of the page and would stay on the scene after it left. Only
    // onNodeLoaded creates them, so a page put back on stage has none.
    removeFields();
    Touchable::onExit();
}

bool Present::onTouchBegan(engine::Touch*) {
    return true;
}

void Present::onPresent(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    int held = role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // At least one slot must be free before the code is sent: with 50 slots, 49 items pass and 50
    // are refused. A role without a bag counts as holding none.
    if (held >= ItemScene::getItemAvailableSlot()) {
        showMessage("PresentError1");
        return;
    }
    PopupSupport::playButtonSound();
    // The answer comes back later in onPresentResult. If the gift field could not be made, an
    // empty code is sent.
    WebRequest(WebRequest::Host::Game, kGameService, "onPresent")
        .field("uid", logic->getUserId())
        .field("code", m_giftField ? m_giftField->getText() : std::string())
        .overlay(this, nullptr, false)
        .send(this, &Present::onPresentResult);
}

// A failed request's overlay is closed as failed before this runs, an
// unreadable answer's here: either shows its box and changes nothing.
void Present::onPresentResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    int result = 0;
    if (!WebAnswer::childInt(root, "result", result)) return;
    // The number picks the message, so 3 shows "PresentError3". "PresentError1" is the full-bag
    // message of onPresent and cannot clash, as 1 means success here.
    if (result >= kFirstRefusal && result <= kLastRefusal) {
        showMessage("PresentError" + std::to_string(result));
        return;
    }
    if (result != kRedeemed) return;
    // Looked up again rather than kept from onPresent: the role may have gone while the request
    // was under way.
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    // Declared outside the condition so that it outlives the use of the element nested returns
    // with its help.
    TiXmlDocument bag;
    if (TiXmlElement* items = WebAnswer::nested(root, "item", bag)) {
        if (!role->m_items) role->m_items = std::make_shared<ItemManager>();
        role->m_items->fillData(items);
    }
    int total = 0;
    if (WebAnswer::childInt(root, "diamond", total)) takeDiamonds(total);
    const TiXmlElement* presents = root->FirstChildElement("m_present");
    for (const TiXmlElement* child = presents ? presents->FirstChildElement("Reward") : nullptr; child;
         child = child->NextSiblingElement("Reward")) {
        // Each reward gets its own object, since the popup it is handed to takes a shared pointer.
        auto reward = std::make_shared<Reward>();
        reward->fromXml(child);
        // A reward of any other type opens no popup here.
        if (reward->m_type == kItemReward) RewardItem::onSetRewardItem(this, reward, false);
        if (reward->m_type == kCardReward) RewardItem::onSetRewardCard(this, reward, false);
        if (reward->m_type == kDiamondReward) RewardItem::onSetRewardDiamond(this, reward, false);
    }
}

void Present::takeDiamonds(int total) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // The answer carries the new total, not the gain: with 120 held, 150 shows a gain of 30 and
    // stores 150. An equal or lower total changes nothing. The gain has to be worked out before
    // m_diamond is overwritten.
    if (!role || total <= role->m_diamond) return;
    showGainOnHub(total - role->m_diamond);
    role->m_diamond = total;
    // Sent after the role is updated, so a listener that reads the role finds the same total as in
    // the event.
    auto changed = EV_UpdateDiamend::create();
    changed->diamond = total;
    logic->notify(changed);
}

void Present::showGainOnHub(int gained) {
    // Without a hub only the floating text is skipped; takeDiamonds still stores and announces the
    // total.
    MainScene* hub = getOwner();
    if (!hub) return;
    engine::LabelBMFont* text =
        engine::LabelBMFont::create(tolerantFormat(ui("GetDiamond"), gained), kDiamondFont);
    if (!text) return;
    text->setScale(kDiamondScale);
    text->setColor(kDiamondColour);
    const engine::Size& size = hub->getContentSize();
    text->setPosition(size.width / 2, size.height / 2);
    hub->addChild(text, kDiamondZOrder);
    // The text rises, then rises on while fading, and last has the hub remove it. It hangs on the
    // hub and calls back to the hub, so it can finish after this page has closed.
    text->runAction(engine::Sequence::create(
        engine::MoveBy::create(kDiamondRiseSeconds, engine::Point(0, kDiamondRise)),
        engine::Spawn::create(engine::MoveBy::create(kDiamondFadeSeconds, engine::Point(0, kDiamondFadeRise)),
                              engine::FadeOut::create(kDiamondFadeSeconds)),
        engine::CallFuncND::create(hub, &MainScene::removeChildCallBack, text)));
}

void Present::showMessage(const std::string& key) {
    MessageBox2::onSetMessage(ui(key), this, false, "", nullptr);
}

void Present::onBack(engine::Ref*) {
    // The hub may drop its reference to the page during the call below; this one keeps the page
    // alive until the handler returns. Without a hub, Back only plays the sound.
    engine::RefPtr<Present> keep(this);
    PopupSupport::playButtonSound();
    if (MainScene* hub = getOwner()) hub->ReleasePresentPage();
}

void Present::setOwner(MainScene* hub) {
    m_owner.reset(hub);
}

MainScene* Present::getOwner() const {
    return m_owner.get();
}
