/*
 * Lets the player put together the spire team by dragging or tapping cards between a strip of
 * owned cards and eight team slots, one of which may hold a lent card. load() builds the nodes
 * from the layout, then setSpire() fills them with the stored team, the floor and the force limit.
 * The slots themselves are the record of the team: force, strip marks, stamina refill and saving
 * all read them, so a drop or a popup choice is followed by setCardSelected() and setForce().
 * onReady() sends the team to the server, whose answer closes the screen.
 */
#include "Client/SpireScene/SpireScene.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardStoreView.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpireItem.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kSource = "Classes/Client/SpireScene/SpireScene";
constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
constexpr const char* kDragSound = "soundeff/soundeff_0021.mp3";
constexpr int kBaseCapacity = 50;
constexpr int kOk = 0;
constexpr int kNoDiamonds = 1;
constexpr engine::Color3B kRested{255, 255, 255};
constexpr engine::Color3B kExhausted{150, 50, 50};

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// A label the layout did not supply is skipped, so callers can pass a bound member without
// checking it.
void setText(engine::LabelBMFont* label, const std::string& value) {
    if (label) label->setString(value);
}

// Gives -1 for a missing card or one without data, the same kind of negative number that marks an
// empty team slot.
int slotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : -1;
}

// A negative slot yields null without a lookup, so callers can pass the number of an empty team
// slot. They must test the result before using it.
std::shared_ptr<CardData> ownedCard(int cardSlot) {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic && cardSlot >= 0 ? logic->GetCardManager()->FindLocalCard(cardSlot) : nullptr;
}

}  // namespace

SpireScene* SpireScene::create() {
    return engine::create<SpireScene>();
}

// The loaders are registered before the read because the layout creates its nodes by these class
// names.
SpireScene* SpireScene::load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("Spire", SpireSceneLoader::loader());
    library->registerNodeLoader("SpireItem", SpireItemLoader::loader());
    engine::registerClass<CardStoreView, engine::LayerLoader>("CardStoreView");
    return engine::LayoutReader::read<SpireScene>("Spire");
}

engine::Scene* SpireScene::scene() {
    return screenScene(load());
}

// The strip gets two callbacks: one tints a card by whether it has stamina left, the other tells
// whether it is in the team. The second reads the slots through this, which holds because the
// strip is a member and goes with the scene.
SpireScene::SpireScene()
    : m_strip([](const CardData& card) { return card.m_stamina > 0 ? kRested : kExhausted; },
              [this](const CardData& card) { return inTeam(card.m_slot); }) {}

SpireScene::~SpireScene() = default;

bool SpireScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// The per-frame update runs only while the scene is entered; onExit() stops it again. It feeds the
// strip through loadNext().
void SpireScene::onEnter() {
    engine::Layer::onEnter();
    scheduleUpdate();
}

void SpireScene::onExit() {
    unscheduleUpdate();
    engine::Layer::onExit();
}

void SpireScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void SpireScene::registerWithTouchDispatcher() {
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, false);
}

// Fifty places plus the bag extension, so an extension of 10 gives 60. setSpire() also uses this
// figure as the highest slot number it takes for an owned card.
int SpireScene::cardCapacity() const {
    std::shared_ptr<ClientLogic> logic = DC();
    return kBaseCapacity + (logic ? logic->getBagExtend() : 0);
}

// ---- The spire team ----

void SpireScene::setSpire(CreatureCard* friendCard, const std::map<int, int>& slotMap,
                          const std::string& rivalUid, const std::string& owner, int spireRank,
                          int forceLimit) {
    m_friendCard = friendCard;
    m_rivalUid = rivalUid;
    m_owner = owner;
    m_spireRank = spireRank;
    m_forceLimit = forceLimit;
    setText(m_lbbmStep.get(), text("SpireStep1") + std::to_string(spireRank) + text("SpireStep2"));
    // Taken once here, because the friend's card can appear both in its own display slot and in
    // one of the team slots below.
    const int friendSlot = slotOf(friendCard);
    if (!owner.empty() && friendCard) {
        // Number 9 lies just past the eight team slots. This display item is not part of m_slots,
        // so it counts neither for the force nor in the saved team.
        if (m_friendSlot) m_friendSlot->setSpireItem(9, friendSlot, true);
        if (m_labFriend) m_labFriend->setString(owner);
        PopupSupport::show(m_labFriend, true);
        PopupSupport::show(m_lbbm4, true);
    } else if (owner.empty()) {
        if (m_friendSlot) m_friendSlot->showSpireItem(false);
        PopupSupport::show(m_labFriend, false);
        PopupSupport::show(m_lbbm4, false);
    }
    const int capacity = cardCapacity();
    // Keys are spire slots from 1 to 8, values are card slots. Other keys, and slots the layout
    // did not supply, are skipped.
    for (const auto& [spireSlot, cardSlot] : slotMap) {
        if (spireSlot < 1 || spireSlot > kSlots || !m_slots[spireSlot - 1]) continue;
        SpireItem* slot = m_slots[spireSlot - 1].get();
        if (cardSlot < 0) {
            // A negative card slot means that the place is empty.
            slot->showSpireItem(false);
        } else if (cardSlot > capacity) {
            // A number above the capacity stands for the lent card: with no bag extension, 50 is
            // still an owned card and 51 is the friend's. The stored number is then replaced by
            // the slot of the card passed in.
            slot->setSpireItem(spireSlot, friendSlot, true);
        } else {
            slot->setSpireItem(spireSlot, cardSlot, false);
        }
    }
    std::shared_ptr<ClientLogic> logic = DC();
    const size_t owned = logic ? logic->GetCardManager()->getCards().size() : 0;
    setText(m_lbbmCardsNum.get(), std::to_string(owned) + "/" + std::to_string(capacity));
    setForce();
    // Comes after the slots are filled, because the strip's team test reads them.
    updateCardsScrollView();
}

// Sums the battle points of the owned cards in the team and leaves the friend's card out. The
// limit is only displayed next to the sum; nothing is refused here for exceeding it.
void SpireScene::setForce() {
    int force = 0;
    for (const auto& slot : m_slots) {
        if (!slot || slot->isFriend()) continue;
        if (std::shared_ptr<CardData> card = ownedCard(slot->getCardSlot())) force += card->getBattlePoint();
    }
    setText(m_lbbmForce.get(),
            text("SpireForce") + std::to_string(force) + "/" + std::to_string(m_forceLimit));
}

// ---- The card strip ----

bool SpireScene::inTeam(int cardSlot) const {
    return std::any_of(m_slots.begin(), m_slots.end(), [&](const engine::RefPtr<SpireItem>& slot) {
        return slot && !slot->isFriend() && slot->holdsCard() && slot->getCardSlot() == cardSlot;
    });
}

void SpireScene::updateCardsScrollView() {
    m_strip.setView(m_scrollViewSpire.get());
    m_strip.restart();
}

// Takes one loading step per frame, which spreads the filling of the strip over time after
// restart().
void SpireScene::update(float) {
    m_strip.loadNext();
}

// Hands the strip the complete list of owned team cards, not just a change, so it must run after
// the slots have their final state.
void SpireScene::setCardSelected() {
    std::vector<int> team;
    for (const auto& slot : m_slots) {
        if (slot && !slot->isFriend() && ownedCard(slot->getCardSlot())) team.push_back(slot->getCardSlot());
    }
    m_strip.markSelected(team);
}

// Compares the data records, not the card nodes, so a different node showing the same record also
// counts as the friend's card.
bool SpireScene::isFriendRecord(const CreatureCard* card) const {
    return m_friendCard && card && card->getCardData() == m_friendCard->getCardData();
}

// ---- Touches ----

bool SpireScene::onTouchBegan(engine::Touch* touch) {
    m_dragging = false;
    m_beginPoint = touch->getLocation();
    // Remembered for dropCard(): a strip card released outside the slots must not take its team
    // copy out, while one dragged from a slot must leave the team.
    m_beganOnStrip = m_strip.cardAt(m_beginPoint) != nullptr;
    return true;
}

void SpireScene::onTouchMoved(engine::Touch* touch) {
    // While the detail popup is open, moves neither scroll the strip nor start a drag.
    if (m_cardInfo && m_cardInfo->isVisible()) return;
    const engine::Point point = touch->getLocation();
    // The strip gets the first say. If it takes the move, m_dragging is set without a dragged
    // card, which keeps onTouchEnded() from treating the release as a tap.
    if (m_strip.followTouch(m_touchMode, m_beginPoint, point)) {
        m_dragging = true;
        return;
    }
    // Shorter moves are ignored here, so a slightly unsteady finger can still end in a tap.
    if (point.distance(m_beginPoint) <= CardStrip::kDragDistance) return;
    // Once a picture exists the card is already chosen; later moves only carry the picture along.
    if (m_dragSprite) {
        m_dragSprite->setPosition(point);
        return;
    }
    CreatureCard* picked = m_strip.cardAt(point);
    if (!picked) {
        // The strip is tested at the current point, but the slots at the point where the touch
        // began, because the finger has already travelled the drag distance and may have left the
        // slot.
        for (const auto& slot : m_slots) {
            if (!slot || !slot->holdsCard() || !slot->getBoundingBox().containsPoint(m_beginPoint)) continue;
            picked = slot->isFriend() ? m_friendCard : m_strip.cardOfSlot(slot->getCardSlot());
            break;
        }
    }
    // The lent card can also be picked up from its own display item, which the loop above does not
    // cover.
    if (!picked && m_friendSlot && m_friendSlot->holdsCard() &&
        m_friendSlot->getBoundingBox().containsPoint(m_beginPoint))
        picked = m_friendCard;
    if (!picked) return;
    engine::Audio::getInstance()->playEffect(kDragSound);
    m_dragging = true;
    m_draggedCard = picked;
    m_dragSprite = CardStrip::dragPicture(*picked, this, point);
}

// Settles a drag in the slots: a drop on a slot places, moves or swaps the card, and a drop
// elsewhere may take it out of the team. The picture is removed in either case.
void SpireScene::dropCard(const engine::Point& point) {
    const bool isFriend = isFriendRecord(m_draggedCard);
    const int draggedSlot = isFriend ? slotOf(m_friendCard) : slotOf(m_draggedCard);
    SpireItem* target = nullptr;
    int targetNumber = 0;
    for (int i = 0; m_dragSprite && i < kSlots; ++i) {
        if (m_slots[i] && m_slots[i]->getBoundingBox().containsPoint(point)) {
            target = m_slots[i].get();
            targetNumber = i + 1;
            break;
        }
    }
    if (target) {
        engine::Audio::getInstance()->playEffect(kDragSound);
        // The target's old content is read before it is overwritten, since the swap below needs
        // both the number and the friend flag.
        const int oldSlot = target->getCardSlot();
        const bool oldFriend = target->isFriend();
        SpireItem* holder = nullptr;
        int holderNumber = 0;
        // Looks for the slot that already holds the dragged card, so that it never stands in the
        // team twice. The friend's card is found by its flag, an owned one by its slot number.
        for (int i = 0; i < kSlots; ++i) {
            const SpireItem* slot = m_slots[i].get();
            if (slot && slot->holdsCard() &&
                (isFriend ? slot->isFriend() : !slot->isFriend() && slot->getCardSlot() == draggedSlot)) {
                holder = m_slots[i].get();
                holderNumber = i + 1;
                break;
            }
        }
        // With card 12 in slot 2 dropped on slot 5 holding card 30, slot 5 gets 12 and slot 2 gets
        // 30. If slot 5 was empty, slot 2 is emptied. A card not yet in the team has no holder, so
        // whatever it displaces leaves the team. A drop on its own slot changes nothing.
        if (holder != target) {
            target->setSpireItem(targetNumber, draggedSlot, isFriend);
            if (holder && oldSlot >= 0)
                holder->setSpireItem(holderNumber, oldSlot, oldFriend);
            else if (holder)
                holder->showSpireItem(false);
        }
    } else {
        // The friend's card leaves the team wherever its drag began, but its display item stays
        // filled, so it can be dragged in again.
        for (const auto& slot : m_slots) {
            if (!slot || !slot->holdsCard()) continue;
            if (isFriend ? slot->isFriend()
                         : !m_beganOnStrip && !slot->isFriend() && slot->getCardSlot() == draggedSlot)
                slot->showSpireItem(false);
        }
    }
    if (m_dragSprite) {
        m_dragSprite->removeFromParent();
        m_dragSprite = nullptr;
    }
}

// Tells three endings apart: a drag with a card is dropped, an untouched state is a tap, and a
// strip movement falls through to the reset below.
void SpireScene::onTouchEnded(engine::Touch* touch) {
    if (m_scrollViewSpire) m_scrollViewSpire->setTouchEnabled(true);
    const engine::Point point = touch->getLocation();
    if (m_dragging && m_draggedCard) {
        dropCard(point);
        // Cleared along with m_dragging, because the tap test on the next release requires that no
        // card is held.
        m_draggedCard = nullptr;
        m_dragging = false;
        setCardSelected();
    } else if (!m_dragging && !m_draggedCard && m_touchMode == CardStrip::kModeUndecided) {
        if (CreatureCard* card = m_strip.cardAt(point)) cardBeTouched(card);
        // The mode is already undecided and the team has not changed yet, so the reset and the
        // force update are not needed.
        return;
    }
    m_touchMode = CardStrip::kModeUndecided;
    setForce();
}

// ---- The detail popup ----

void SpireScene::cardBeTouched(CreatureCard* card) {
    bool free = false;
    for (const auto& slot : m_slots) {
        if (!slot) continue;
        if (slot->getCardSlot() < 0) free = true;
        if (!slot->isFriend() && slot->holdsCard() && slot->getCardSlot() == slotOf(card)) {
            CardInfo::_onShow(this, m_cardInfo.get(), card,
                              engine::selector(this, &SpireScene::cardBeTouchedOK), "UnEquip");
            m_unequip = true;
            return;
        }
    }
    if (free)
        CardInfo::_onShow(this, m_cardInfo.get(), card, engine::selector(this, &SpireScene::cardBeTouchedOK),
                          "Equip");
    else
        CardInfo::_onShow(this, m_cardInfo.get(), card, {}, "");
    m_unequip = false;
}

// Looks the slot up again when the button is pressed: it empties the slot holding the shown card,
// or fills the first empty one, and stops after one change.
void SpireScene::cardBeTouchedOK() {
    const int cardSlot = m_cardInfo ? slotOf(m_cardInfo->getCard()) : -1;
    for (int i = 0; i < kSlots; ++i) {
        SpireItem* slot = m_slots[i].get();
        if (!slot) continue;
        if (m_unequip && !slot->isFriend() && slot->getCardSlot() == cardSlot && slot->holdsCard()) {
            slot->showSpireItem(false);
            break;
        }
        if (!m_unequip && !slot->holdsCard()) {
            // Spire slots count from 1 and the array from 0, so index 0 is slot 1.
            slot->setSpireItem(i + 1, cardSlot, false);
            break;
        }
    }
    setCardSelected();
    setForce();
}

// ---- Stamina and saving ----

void SpireScene::onAddStamina(engine::Ref*) {
    int exhausted = 0;
    for (const auto& slot : m_slots) {
        std::shared_ptr<CardData> card = slot && !slot->isFriend() ? ownedCard(slot->getCardSlot()) : nullptr;
        if (card && card->m_stamina < 1) ++exhausted;
    }
    if (exhausted > 0) {
        MessageBox3::onSetMessage(
            text("SpireAddStamina1") + std::to_string(exhausted * kRefillPrice) + text("SpireAddStamina2"),
            this, true, engine::CallFunc::create(this, &SpireScene::addStamina), "", false);
    } else {
        MessageBox2::onSetMessage(text("SpireAddStamina3"), this, true, "", nullptr);
    }
}

void SpireScene::addStamina() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "addStamina");
    request.field("uid", logic->getUserId());
    // All eight fields are sent, spireslot1 to spireslot8, with -1 for a slot the layout did not
    // supply.
    for (int i = 0; i < kSlots; ++i)
        request.field("spireslot" + std::to_string(i + 1), m_slots[i] ? m_slots[i]->getCardSlot() : -1);
    request.overlay(this).send(this, &SpireScene::addStaminaResult);
}

void SpireScene::addStaminaResult(WebAnswer& answer) {
    const TiXmlElement* root = answer.readable() ? answer.root() : nullptr;
    if (!root) return;
    const int result = WebAnswer::childInt(root, "result");
    if (result == kOk) {
        std::shared_ptr<ClientLogic> logic = DC();
        std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
        // The new balance comes from the answer and is not worked out from the price shown. If the
        // element is missing, the old balance stays.
        if (role && root->FirstChildElement("diamond"))
            role->m_diamond = WebAnswer::childInt(root, "diamond");
        for (const auto& slot : m_slots) {
            std::shared_ptr<CardData> card =
                slot && !slot->isFriend() ? ownedCard(slot->getCardSlot()) : nullptr;
            // Applies the same test as the count in onAddStamina(), so cards that still have
            // stamina keep their value.
            if (!card || card->m_stamina >= 1) continue;
            // A refill gives as many points as the card has stars: a four-star card gets 4.
            card->m_stamina = card->m_star;
            // The slot is given its own card again so that it is set up with the changed stamina.
            slot->setSpireItem(slot->getSpireSlot(), slot->getCardSlot(), false);
        }
    } else if (result == kNoDiamonds) {
        MessageBox3::onSetMessage(text("DiamendNotEnough"), this, true,
                                  engine::CallFunc::create(this, &SpireScene::onGotoShop), "", false);
    }
}

// Replaces this scene instead of pushing the shop on top of it, so leaving the shop does not pop
// back to this screen.
void SpireScene::onGotoShop() {
    engine::Director::getInstance()->replaceScene(ShopScene::scene());
}

void SpireScene::onReady(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    saveSpire();
}

// Sends the slots as they stand, in the same field layout as addStamina().
void SpireScene::saveSpire() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "setSpire");
    request.field("uid", logic->getUserId());
    for (int i = 0; i < kSlots; ++i)
        request.field("spireslot" + std::to_string(i + 1), m_slots[i] ? m_slots[i]->getCardSlot() : -1);
    request.overlay(this).send(this, &SpireScene::saveSpireResult);
}

void SpireScene::saveSpireResult(WebAnswer& answer) {
    const TiXmlElement* root = answer.readable() ? answer.root() : nullptr;
    // Popping returns to the scene beneath this one. An unreadable or empty answer leaves the
    // screen open with the team intact, so the player can try again.
    if (root && !root->NoChildren()) engine::Director::getInstance()->popScene();
}

// ---- Layout ----

bool SpireScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labFriend", m_labFriend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCards", m_lbbmCards);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCardsNum", m_lbbmCardsNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmForce", m_lbbmForce);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbm1", m_lbbm1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbm2", m_lbbm2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbm3", m_lbbm3);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbm4", m_lbbm4);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmStep", m_lbbmStep);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmAddStamina", m_lbbmAddStamina);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmReady", m_lbbmReady);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "scrollViewSpire", m_scrollViewSpire);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "spireItemFriend", m_friendSlot);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAddStamina", m_btnAddStamina);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnReady", m_btnReady);
    // Layout names count from 1: spireItem1 is bound to m_slots[0] and spireItem8 to m_slots[7].
    for (int i = 0; i < kSlots; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("spireItem" + std::to_string(i + 1)).c_str(),
                           m_slots[i]);
    return false;
}

// Names other than these two get an empty selector.
engine::Selector<engine::Ref*> SpireScene::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onAddStamina") return engine::selector(this, &SpireScene::onAddStamina);
    if (selectorName == "onReady") return engine::selector(this, &SpireScene::onReady);
    return {};
}

// Runs when the layout's members are bound, so the fixed captions can be set here. The floor, card
// count and force texts wait for setSpire(), which has their values.
void SpireScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setKeypadEnabled(true);
    m_strip.setView(m_scrollViewSpire.get());
    setText(m_lbbmCards.get(), text("SpireCards"));
    setText(m_lbbm1.get(), text("Spire1"));
    setText(m_lbbm2.get(), text("Spire2"));
    setText(m_lbbm3.get(), text("Spire3"));
    setText(m_lbbm4.get(), text("Spire4"));
    setText(m_lbbmAddStamina.get(), text("SpireAddStamina"));
    setText(m_lbbmReady.get(), text("SpireReady"));
    // One popup is made in advance, centred above the other content and hidden. cardBeTouched()
    // reuses it for each card, and its OK button starts disabled because no card is shown yet.
    if (CardInfo* info = CardInfo::Load()) {
        m_cardInfo = info;
        addChild(info, 1);
        info->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        info->setVisible(false);
        info->SetShowType(1);
        if (engine::ControlButton* ok = info->getBtnOk()) ok->setEnabled(false);
    }
}
