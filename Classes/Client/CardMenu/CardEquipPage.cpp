/*
 * Edits the player's card team and, in a second view of the same page, the fate slots. Both are
 * edited locally, the team as card widgets in m_team and the fate as card slot numbers in m_fate,
 * and reach the server when saved. m_view decides which of the two a touch, a drop or the save
 * button works on. Taps and drops on the team first set m_fromSlot, m_toSlot, m_selectedSlot and
 * m_unequip, and CardBeTouchedOkEx then carries the change out from those fields. Server answers
 * rewrite the local role or m_fate, and while the page is on screen it is redrawn from them.
 */
#include "Client/CardMenu/CardEquipPage.h"

#include <list>
#include <memory>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/EquipCardAnswer.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/RepeatForever.h"
#include "platform/audio/Audio.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/touch/Touch.h"

using engine::Point;

namespace {

constexpr const char* kSource = "Classes/Client/CardMenu/CardEquipPage";
constexpr const char* kService = "CardService.asmx";
// Result codes: the first two are compared with the answer to equipCard, kFateLoaded with the
// answer to getFateCard.
constexpr int kRefused = -1;
constexpr int kOverLeadership = -2;
constexpr int kFateLoaded = 0;

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

void playEffect(const char* sound) {
    engine::Audio::getInstance()->playEffect(sound);
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// -1 stands for no card or no card data. Empty fate slots hold the same -1, and it is sent to the
// service for an empty team slot.
int slotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : -1;
}

// The bounding box is in the parent's space, so the world point is converted there first; a node
// without a parent can't be hit. Visibility is not looked at, so callers go by m_view to know
// which nodes count.
bool contains(engine::Node* node, const Point& location) {
    if (!node || !node->getParent()) return false;
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(location));
}

}  // namespace

const Point CardEquipPage::kMarkerOffset(-1, 5);

CardEquipPage* CardEquipPage::create() {
    return engine::create<CardEquipPage>();
}

CardEquipPage* CardEquipPage::Load() {
    return engine::LayoutReader::read<CardEquipPage>("CardEquip");
}

bool CardEquipPage::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CardEquipPage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardEquipPage::getOwner() const {
    return m_owner.get();
}

// Layout names count from 1 and the arrays from 0: "CardEQ_1" goes to m_slots[0] and
// "sprFateBack2" to m_fateBack[1].
bool CardEquipPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int i = 0; i < kTeamSlots; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("CardEQ_" + std::to_string(i + 1)).c_str(),
                           m_slots[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMCardEquip1", m_labBMCardEquip1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMLeadership", m_labBMLeadership);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnCardEquip1", m_btnCardEquip1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnCardEquip1", m_labBMBtnCardEquip1);
    for (int i = 0; i < 3; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("spr" + std::to_string(i + 1)).c_str(), m_spr[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnFate", m_btnFate);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmFate", m_lbmFate);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnAwake", m_btnAwake);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmAwake", m_lbmAwake);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprFate", m_sprFate);
    for (int i = 0; i < kFateSlots; ++i) {
        std::string n = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFateBack" + n).c_str(), m_fateBack[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFatePic" + n).c_str(), m_fatePic[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFateFrame" + n).c_str(), m_fateFrame[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprFateLock" + n).c_str(), m_fateLock[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "svFate", m_svFate);
    return false;
}

engine::Selector<engine::Ref*> CardEquipPage::resolveControlSelector(engine::Ref*,
                                                                     const std::string& selectorName) {
    if (selectorName == "onCardEquipSave") return engine::selector(this, &CardEquipPage::onCardEquipSave);
    if (selectorName == "onFate") return engine::selector(this, &CardEquipPage::onFate);
    if (selectorName == "onAwakeSwitch") return engine::selector(this, &CardEquipPage::onAwakeSwitch);
    return {};
}

void CardEquipPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_labBMBtnCardEquip1) m_labBMBtnCardEquip1->setString(message("CardEquip1"));
    if (m_labBMCardEquip1) m_labBMCardEquip1->setString(message("CardEquip2"));
    if (m_lbmFate) m_lbmFate->setString(message("CardEquip3"));
    if (m_lbmAwake) m_lbmAwake->setString(message("CardAwake"));
    // The starting view comes from the fate button's tag, where onFateSwitch later stores each
    // change. It has to be set before FindFirstVacancy below, because selecting a slot does
    // nothing in fate view.
    if (m_btnFate) m_view = m_btnFate->getTag();
    // Null when the scroll view's container is of another type; setSvFate checks for that.
    if (m_svFate) m_fateView = dynamic_cast<CardFateView*>(m_svFate->getContainer());
    m_selectMarker = engine::Sprite::create();
    bool loops = false;
    if (engine::ActionInterval* animation = GameAnimationManager::getInstance().getAnimation(
            kSelectAnimation, nullptr, m_selectMarker.get(), &loops))
        m_selectMarker->runAction(engine::RepeatForever::create(animation));
    addChild(m_selectMarker.get(), 1);
    // The cards come first: the leadership sum and the search for an empty slot both read m_team,
    // which this call fills.
    RefreshEquipCard();
    RefreshLeadership();
    FindFirstVacancy();
}

void CardEquipPage::onEnter() {
    engine::Layer::onEnter();
    if (Tutorial::getTutorialStep() == kOpenTutorialStep && m_owner)
        Tutorial::onSetTutorial(m_owner.get(), kOpenTutorialStep + 1);
}

// Leaving the page clears the menu's selection marks and drops a drag still under way, so no
// dragged widget is left behind.
void CardEquipPage::onExit() {
    if (CardMenuScene* owner = m_owner.get()) owner->unSelectAll();
    endTouch();
    engine::Layer::onExit();
}

// Web answers can arrive after the page has left the screen or its card menu has gone; the answer
// handlers ask this before they redraw.
bool CardEquipPage::onScreen() const {
    return isRunning() && m_owner;
}

// An invalid slot, an empty slot or a card without a creature costs 0, so sums can run over the
// whole team without checks.
int CardEquipPage::costOf(int slot) const {
    if (slot < 0 || slot >= kTeamSlots || !m_team[slot] || !m_team[slot]->getCreature()) return 0;
    return CardManager::GetLeaderShipByRank(m_team[slot]->getCreature()->m_rank);
}

// Compares card slot numbers and not pointers, because a card in the team is a different widget
// from the same card in the menu's list.
int CardEquipPage::teamSlotOf(int cardSlot) const {
    for (int slot = 0; slot < kTeamSlots; ++slot) {
        if (m_team[slot] && slotOf(m_team[slot].get()) == cardSlot) return slot;
    }
    return -1;
}

// Empty fate slots hold -1, so asking for -1 gives the first empty slot and not a "not found".
int CardEquipPage::fateSlotOf(int cardSlot) const {
    for (int slot = 0; slot < kFateSlots; ++slot) {
        if (m_fate[slot] == cardSlot) return slot;
    }
    return -1;
}

int CardEquipPage::teamSlotAt(const Point& location) const {
    for (int slot = 0; slot < kTeamSlots; ++slot) {
        if (contains(m_slots[slot].get(), location)) return slot;
    }
    return -1;
}

int CardEquipPage::fatePictureAt(const Point& location) const {
    for (int slot = 0; slot < kFateSlots; ++slot) {
        if (contains(m_fatePic[slot].get(), location)) return slot;
    }
    return -1;
}

// Throws away local edits: each slot is emptied and refilled from the role's deck. Without a role
// the whole team ends up empty.
void CardEquipPage::RefreshEquipCard() {
    std::shared_ptr<Role> role = localRole();
    for (int slot = 0; slot < kTeamSlots; ++slot) {
        UnLoadCard(slot);
        if (!role) continue;
        auto found = role->m_deck.find(slot);
        if (found == role->m_deck.end() || !found->second) continue;
        CreatureCard* card = CardManager::CreateCreCardByData(found->second, false, false);
        if (!card) continue;
        CardMenuScene::PosCardOnBack(m_slots[slot].get(), card);
        m_team[slot] = card;
    }
}

// Adds the total up again from m_team, so it has to run after each change to the team;
// CardBeTouchedOkEx starts its limit check from this total. Costs of 3, 4 and 5 with a limit of 20
// show as "12/20".
void CardEquipPage::RefreshLeadership() {
    m_leadership = 0;
    for (int slot = 0; slot < kTeamSlots; ++slot) m_leadership += costOf(slot);
    std::shared_ptr<Role> role = localRole();
    if (m_labBMLeadership)
        m_labBMLeadership->setString(std::to_string(m_leadership) + "/" +
                                     std::to_string(role ? role->m_leader : 0));
}

// With a full team the selection goes back to slot 0.
void CardEquipPage::FindFirstVacancy() {
    for (int slot = 0; slot < kTeamSlots; ++slot) {
        if (!m_team[slot]) {
            SetNowSelectCard(slot);
            return;
        }
    }
    SetNowSelectCard(0);
}

// The range check matters because m_selectedSlot is later used as an index into m_team and m_slots
// without another check.
void CardEquipPage::SetNowSelectCard(int slot) {
    if (m_view == kFateView || slot < 0 || slot >= kTeamSlots) return;
    if (m_selectMarker && m_slots[slot])
        m_selectMarker->setPosition(m_slots[slot]->getPosition() + kMarkerOffset);
    m_selectedSlot = slot;
}

// A slot of -1 or an empty slot does nothing, so callers can pass m_fromSlot and m_toSlot as they
// are, even when both name the same slot.
void CardEquipPage::UnLoadCard(int slot) {
    if (slot < 0 || slot >= kTeamSlots || !m_team[slot]) return;
    m_team[slot]->setAnimationManager(nullptr);
    m_team[slot]->removeFromParent();
    m_team[slot] = nullptr;
}

// Tells the card menu which cards are in the team now, by card slot number. Call it after the team
// changes, or the menu's marks stay on the former team.
void CardEquipPage::RefreshBaseMenuHooks() {
    CardMenuScene* owner = m_owner.get();
    if (!owner) return;
    std::list<int> slots;
    for (const engine::RefPtr<CreatureCard>& card : m_team) {
        if (card) slots.push_back(slotOf(card.get()));
    }
    owner->SetCardEquiped(slots, true);
}

// A null okKey shows the card for reading, with no action attached. Otherwise the key names the
// action, and confirming it runs CardBeTouchedOk.
void CardEquipPage::showCard(CreatureCard* card, const char* okKey) {
    CardMenuScene* owner = m_owner.get();
    if (!owner) return;
    engine::Selector<> ok =
        okKey ? engine::Selector<>(this, &CardEquipPage::CardBeTouchedOk) : engine::Selector<>();
    CardInfo::_onShow(owner, owner->getCardInfo(), card, ok, okKey ? okKey : "");
}

// Prepares the change that confirming will carry out. A card in team slot 2 gives from 2, unequip
// true and to -1. A card outside the team, with slot 0 selected and occupied, gives from -1,
// unequip false and to 0. In fate view, or for a card that is on fate, the card is just shown.
void CardEquipPage::CardBeTouched(CreatureCard* card) {
    if (!card) return;
    if (m_view == kFateView || CardManager::isCardOnFate(slotOf(card))) {
        showCard(card, nullptr);
        return;
    }
    m_fromSlot = teamSlotOf(slotOf(card));
    m_unequip = m_fromSlot != -1;
    m_toSlot = m_team[m_selectedSlot] && !m_unequip ? m_selectedSlot : -1;
    showCard(card, m_unequip ? "UnEquip" : "Equip");
}

// The selector carries no argument, so the card is read back from the card info panel.
void CardEquipPage::CardBeTouchedOk() {
    CardMenuScene* owner = m_owner.get();
    if (owner && owner->getCardInfo()) CardBeTouchedOkEx(owner->getCardInfo()->getCard());
}

// Carries out the change described by m_fromSlot, m_toSlot, m_selectedSlot and m_unequip, which
// the caller has to set first. When the leadership limit would be passed, it shows a message and
// leaves the team as it was.
void CardEquipPage::CardBeTouchedOkEx(CreatureCard* card) {
    if (!card || !card->getCardData()) return;
    // Keeps the card alive through the unloading below, which lets go of team widgets.
    engine::RefPtr<CreatureCard> keep(card);
    // The total as it would be after the change. With 20 in use and a limit of 22, a card costing
    // 6 that replaces one costing 3 gives 20 - 3 + 6 = 23 and is refused. Without a role the limit
    // is 0.
    int used = m_leadership;
    if (m_fromSlot != -1) used -= costOf(m_fromSlot);
    used -= costOf(m_selectedSlot);
    if (card->getCreature()) used += CardManager::GetLeaderShipByRank(card->getCreature()->m_rank);
    std::shared_ptr<Role> role = localRole();
    if (used > (role ? role->m_leader : 0)) {
        MessageBox2::onSetMessage(message("OverLeadership"), m_owner.get(), true, "", nullptr);
        return;
    }
    UnLoadCard(m_fromSlot);
    UnLoadCard(m_toSlot);
    if (!m_unequip) {
        UnLoadCard(m_selectedSlot);
        // The slot gets a new widget made from the same card data, so the card passed in stays
        // where it is.
        if (CreatureCard* placed = CardManager::CreateCreCardByData(card->getCardData(), false, false)) {
            CardMenuScene::PosCardOnBack(m_slots[m_selectedSlot].get(), placed);
            m_team[m_selectedSlot] = placed;
        }
        if (Tutorial::getTutorialStep() == kEquipTutorialStep && m_owner)
            Tutorial::onSetTutorial(m_owner.get(), kEquipTutorialStep + 1);
    }
    // This moves m_selectedSlot, so a caller making a second change straight after must set it
    // again, as the swap in onTouchEnded does.
    FindFirstVacancy();
    RefreshLeadership();
    RefreshBaseMenuHooks();
}

// A card from the menu's list dropped on a team slot. If it was already in the team it leaves its
// old slot, and a card in the target slot is taken out, not swapped.
void CardEquipPage::cardMovedEnded(engine::Touch* touch, CreatureCard* card) {
    if (!touch || !card || m_view != kTeamView) return;
    int slot = teamSlotAt(touch->getLocation());
    if (slot == -1) return;
    m_fromSlot = teamSlotOf(slotOf(card));
    m_toSlot = m_team[slot] ? slot : -1;
    playEffect(kDragSound);
    m_selectedSlot = slot;
    m_unequip = false;
    CardBeTouchedOkEx(card);
}

// Drops a list card on the fate pictures. With 7 in fate slot 0 and 9 in slot 2, dropping 7 on
// slot 2 swaps them. A card that was not on fate replaces 9, and a drop outside the pictures takes
// the card off fate.
void CardEquipPage::cardMovedEndedEx(engine::Touch* touch, CreatureCard* card) {
    if (!touch || !card) return;
    int cardSlot = slotOf(card);
    int from = fateSlotOf(cardSlot);
    // Cleared before the target is read, so a card dropped on its own picture finds it empty and
    // is simply put back.
    if (from != -1) m_fate[from] = -1;
    int to = fatePictureAt(touch->getLocation());
    if (to != -1) {
        int occupant = m_fate[to];
        m_fate[to] = cardSlot;
        if (occupant != -1 && from != -1) m_fate[from] = occupant;
        playEffect(kDragSound);
    }
    m_resetFateScroll = false;
    setSvFate();
    setFatePic();
}

void CardEquipPage::setFatePic() {
    CardMenuScene* owner = m_owner.get();
    // The marks are cleared first and set again in the loop, so that a card just taken off fate
    // loses its mark.
    if (owner) owner->unSelectAll();
    std::shared_ptr<ClientLogic> logic = DC();
    for (int slot = 0; slot < kFateSlots; ++slot) {
        engine::Sprite* picture = m_fatePic[slot].get();
        if (m_fate[slot] == -1) {
            show(picture, false);
            continue;
        }
        std::shared_ptr<CardData> card =
            logic ? logic->GetCardManager()->FindLocalCard(m_fate[slot]) : nullptr;
        const TiXmlElement* data = card ? GameRes::resFindCreatureData(card->m_cardIndex) : nullptr;
        if (!data) continue;
        const char* pic = data->Attribute("pic");
        if (picture) {
            // The head picture is named after the creature's pic attribute: "abc" gives
            // "abctou.png".
            if (engine::SpriteFrame* frame = findFrame(std::string(pic ? pic : "") + "tou.png"))
                picture->setDisplayFrame(frame);
            picture->setVisible(true);
        }
        if (owner) owner->SetCardSelected(m_fate[slot], true);
    }
}

// The fate view reports its height through the argument; at 0 the scroll view keeps its size and
// offset.
void CardEquipPage::setSvFate() {
    int height = 0;
    if (m_fateView) m_fateView->setCardFateView(height);
    if (height != 0 && m_svFate) {
        m_svFate->setContentSize(engine::Size(m_svFate->getContentSize().width, static_cast<float>(height)));
        if (m_resetFateScroll) m_svFate->setContentOffset(Point(0, m_svFate->minContainerOffset().y));
    }
    // Skipping the scroll reset lasts for one call. Drops clear the flag just before calling, so
    // the list stays where the player had it.
    m_resetFateScroll = true;
}

// Leaving the team view with unsaved changes asks first, and the switch then waits for the save to
// be answered. Otherwise the view changes at once.
void CardEquipPage::onFate(engine::Ref*) {
    playEffect(kButtonSound);
    if (m_view == kTeamView && CheckPageEqCardChanged()) {
        MessageBox3::onSetMessage(message("CardEquipNotSaved"), m_owner.get(), true,
                                  engine::CallFunc::create(this, &CardEquipPage::saveThenSwitch), "", false);
        return;
    }
    onFateSwitch();
}

void CardEquipPage::saveThenSwitch() {
    // Read in equipCardResult, which makes the switch once the answer has been handled.
    m_fateAfterSave = true;
    updateEquipCard();
}

// Turns the page to its other view. Everything belonging to the team is shown or hidden as one
// group, and the fate parts the other way round.
void CardEquipPage::onFateSwitch() {
    bool toFate = m_view == kTeamView;
    bool team = !toFate;
    for (const engine::RefPtr<CreatureCard>& card : m_team) show(card.get(), team);
    for (const engine::RefPtr<engine::Sprite>& slot : m_slots) show(slot.get(), team);
    for (const engine::RefPtr<engine::Sprite>& decoration : m_spr) show(decoration.get(), team);
    show(m_labBMCardEquip1.get(), team);
    show(m_labBMLeadership.get(), team);
    show(m_lbmAwake.get(), team);
    show(m_btnAwake.get(), team);
    show(m_selectMarker.get(), team);
    show(m_sprFate.get(), toFate);
    for (int slot = 0; slot < kFateSlots; ++slot) {
        show(m_fateBack[slot].get(), toFate);
        show(m_fateFrame[slot].get(), toFate);
        // Hidden in both directions: going to the fate view, setFatePic shows the pictures of
        // filled slots once getFateCard has been answered.
        show(m_fatePic[slot].get(), false);
        show(m_fateLock[slot].get(), false);
    }
    show(m_svFate.get(), toFate);
    m_view = toFate ? kFateView : kTeamView;
    // The tag keeps the view in step with the button, which onNodeLoaded reads as the starting
    // view.
    if (m_btnFate) m_btnFate->setTag(m_view);
    if (m_lbmFate) m_lbmFate->setString(message(toFate ? "CardEquip4" : "CardEquip3"));
    if (toFate) getFateCard();
    if (CardMenuScene* owner = m_owner.get()) {
        owner->GetLocalCards();
        owner->unSelectAll();
    }
}

void CardEquipPage::onAwakeSwitch(engine::Ref*) {
    playEffect(kButtonSound);
    if (CheckPageEqCardChanged()) {
        MessageBox3::onSetMessage(message("CardEquipNotSaved"), m_owner.get(), true,
                                  engine::CallFunc::create(this, &CardEquipPage::openAwakePage), "", false);
        return;
    }
    openAwakePage();
}

// The player was asked: the team is left unsaved.
void CardEquipPage::openAwakePage() {
    // Changing pages can release this page while its own method is still running.
    engine::RefPtr<CardEquipPage> keep(this);
    if (CardMenuScene* owner = m_owner.get()) owner->onSwitchAwakePage();
}

void CardEquipPage::onCardEquipSave(engine::Ref*) {
    playEffect(kButtonSound);
    if (m_view == kTeamView) {
        updateEquipCard();
    } else {
        setFateCard();
    }
}

// Sends the whole team, not just the changes. Fields count from 1: a card with slot number 12 in
// m_team[0] goes out as cardSlot1 = 12, and an empty slot as -1.
void CardEquipPage::updateEquipCard() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kService, "equipCard");
    request.field("uid", logic->getUserId());
    for (int slot = 0; slot < kTeamSlots; ++slot)
        request.field("cardSlot" + std::to_string(slot + 1), m_team[slot] ? slotOf(m_team[slot].get()) : -1);
    if (m_owner) request.overlay(m_owner.get());
    request.send(this, &CardEquipPage::equipCardResult);
}

// A save sent on leaving answers a page that has gone: the deck is set all
// the same, and a refusal shows over whatever runs then.
void CardEquipPage::equipCardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    // Read before the check for the screen, so the deck is taken over even when the page has gone;
    // the refresh below then draws from it.
    EquipCardAnswer::readDeck(root);
    int result = 0;
    bool known = WebAnswer::childInt(root, "result", result);
    engine::Node* boxParent = onScreen() ? static_cast<engine::Node*>(m_owner.get()) : nullptr;
    if (known && result == kRefused) WebAnswer::showMessage("TaskDoneError-1", boxParent);
    if (!onScreen()) return;
    // Redraws from the role's deck and not from the local edits, so the page shows what is stored
    // after the answer.
    RefreshEquipCard();
    RefreshLeadership();
    RefreshBaseMenuHooks();
    if (known && result == kOverLeadership) WebAnswer::showMessage("OverLeadership", boxParent);
    if (m_fateAfterSave) {
        onFateSwitch();
        m_fateAfterSave = false;
    }
}

void CardEquipPage::getFateCard() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kService, "getFateCard");
    request.field("uid", logic->getUserId());
    if (m_owner) request.overlay(m_owner.get());
    request.send(this, &CardEquipPage::getFateCardResult);
}

void CardEquipPage::getFateCardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    // Holds the nested XML that fateCards points into, so it must live as long as that pointer is
    // used.
    TiXmlDocument cards;
    const TiXmlElement* fateCards = WebAnswer::nested(root, "fateCards", cards);
    if (WebAnswer::childInt(root, "result") == kFateLoaded && fateCards) {
        // Emptied just for a successful answer, since the list names filled slots; after another
        // result the former fate stays.
        m_fate.fill(-1);
        for (const TiXmlElement* fate = fateCards->FirstChildElement("FateCard"); fate;
             fate = fate->NextSiblingElement("FateCard")) {
            int fateSlot = 0;
            int cardSlot = -1;
            if (fate->QueryIntAttribute("fateSlot", &fateSlot) != TIXML_SUCCESS) continue;
            // The service counts fate slots from 1. The check keeps the index inside the array:
            // fateSlot 1 with slot 12 sets m_fate[0] to 12, while fateSlot 0 is skipped.
            if (fateSlot < 1 || fateSlot > kFateSlots) continue;
            if (fate->QueryIntAttribute("slot", &cardSlot) != TIXML_SUCCESS) continue;
            m_fate[fateSlot - 1] = cardSlot;
        }
    }
    if (!onScreen()) return;
    setSvFate();
    setFatePic();
}

// Sends the whole fate, fields counted from 1, with -1 for an empty slot.
void CardEquipPage::setFateCard() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest request(WebRequest::Host::Game, kService, "setFateCard");
    request.field("uid", logic->getUserId());
    for (int slot = 0; slot < kFateSlots; ++slot)
        request.field("slot" + std::to_string(slot + 1), m_fate[slot]);
    if (m_owner) request.overlay(m_owner.get());
    request.send(this, &CardEquipPage::setFateCardResult);
}

// The service names no result code: any root with content is taken as done.
void CardEquipPage::setFateCardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!root->FirstChild() || !logic || !role) return;
    // Rebuilt from m_fate so that cards taken off fate disappear. Keys count from 1, as
    // isCardFateChange expects, and empty slots or cards not found locally get no entry.
    role->m_fateCards.clear();
    for (int slot = 0; slot < kFateSlots; ++slot) {
        if (m_fate[slot] == -1) continue;
        if (std::shared_ptr<CardData> card = logic->GetCardManager()->FindLocalCard(m_fate[slot]))
            role->m_fateCards[slot + 1] = card;
    }
}

// Compares slot by slot, so two cards that changed places count as a change. A null deck entry
// counts as empty, and without a role a single card in the team is a change.
bool CardEquipPage::CheckPageEqCardChanged() const {
    std::shared_ptr<Role> role = localRole();
    for (int slot = 0; slot < kTeamSlots; ++slot) {
        std::shared_ptr<CardData> saved;
        if (role) {
            auto found = role->m_deck.find(slot);
            if (found != role->m_deck.end()) saved = found->second;
        }
        bool here = m_team[slot] != nullptr;
        if (here != (saved != nullptr)) return true;
        if (here && slotOf(m_team[slot].get()) != saved->m_slot) return true;
    }
    return false;
}

// The same comparison for the fate slots, with -1 for a slot the role has nothing in.
bool CardEquipPage::isCardFateChange() const {
    std::shared_ptr<Role> role = localRole();
    for (int slot = 0; slot < kFateSlots; ++slot) {
        int saved = -1;
        if (role) {
            auto found = role->m_fateCards.find(slot + 1);
            if (found != role->m_fateCards.end() && found->second) saved = found->second->m_slot;
        }
        if (saved != m_fate[slot]) return true;
    }
    return false;
}

// Taken only where it begins on a team slot (team view) or a fate head
// picture (fate view).
bool CardEquipPage::onTouchBegan(engine::Touch* touch) {
    if (!isVisible() || !touch) return false;
    bool mine = m_view == kTeamView ? teamSlotAt(touch->getLocation()) != -1
                                    : fatePictureAt(touch->getLocation()) != -1;
    if (!mine) return false;
    m_moved = false;
    // Kept because a drag starts only after some distance, when the finger may already have left
    // the slot it began on.
    m_touchBegin = touch->getLocation();
    return true;
}

void CardEquipPage::onTouchMoved(engine::Touch* touch) {
    CardMenuScene* owner = m_owner.get();
    // No drag starts or continues while the card info panel is open.
    if (!owner || (owner->getCardInfo() && owner->getCardInfo()->isVisible())) return;
    Point location = touch->getLocation();
    Point here = convertToNodeSpace(location);
    if (m_dragCard || m_dragHead) {
        if (m_dragCard) m_dragCard->setPosition(here);
        if (m_dragHead) m_dragHead->setPosition(here);
        return;
    }
    if (m_moved || location.distance(m_touchBegin) <= kDragDistance) return;
    if (m_view == kTeamView) {
        int slot = teamSlotAt(m_touchBegin);
        if (slot == -1 || !m_team[slot]) return;
        playEffect(kDragSound);
        // Set before the source is looked up: if the menu has no such card, lifting the finger
        // counts neither as a tap nor as a drop.
        m_moved = true;
        m_fromSlot = slot;
        m_dragSource = owner->getEquipedCard(m_team[slot].get());
        if (!m_dragSource) return;
        // A separate widget follows the finger; the slot keeps its own card until the drop.
        m_dragCard = CardManager::CreateCreCardByData(m_dragSource->getCardData(), false, false);
        if (m_dragCard) {
            addChild(m_dragCard.get(), kDragZOrder);
            m_dragCard->setPosition(here);
        }
        return;
    }
    int slot = fatePictureAt(m_touchBegin);
    if (slot == -1 || m_fate[slot] == -1) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<CardData> card = logic ? logic->GetCardManager()->FindLocalCard(m_fate[slot]) : nullptr;
    CreatureCard* listed = nullptr;
    for (const MenuCard& entry : owner->getCards()) {
        if (card && entry.m_card && slotOf(entry.m_card.get()) == card->m_slot) listed = entry.m_card.get();
    }
    // Leaves m_moved unset, so the next move tries again. The drag needs the menu's own widget for
    // the card, not just its data.
    if (!listed || !listed->getCreature()) return;
    m_dragSource = listed;
    playEffect(kDragSound);
    m_moved = true;
    if (engine::SpriteFrame* frame = findFrame(listed->getCreature()->m_pic + "tou.png")) {
        m_dragHead = engine::Sprite::createWithSpriteFrame(frame);
        addChild(m_dragHead.get(), kDragZOrder);
        m_dragHead->setPosition(here);
    }
}

void CardEquipPage::onTouchEnded(engine::Touch* touch) {
    // Keeps the page alive to the end of the method, whatever the calls below set off.
    engine::RefPtr<CardEquipPage> keep(this);
    Point location = touch->getLocation();
    if (!m_moved) {
        if (m_view == kTeamView) {
            int slot = teamSlotAt(location);
            if (slot != -1) {
                // Tested before the selection moves, so the first tap on a slot selects it and a
                // second tap on the same filled slot offers to take its card out.
                if (slot == m_selectedSlot && m_team[slot]) {
                    m_fromSlot = slot;
                    m_toSlot = -1;
                    m_unequip = true;
                    showCard(m_team[slot].get(), "UnEquip");
                }
                SetNowSelectCard(slot);
            }
        }
        endTouch();
        return;
    }
    CardMenuScene* owner = m_owner.get();
    if (m_dragCard && m_dragSource) {
        int slot = teamSlotAt(location);
        if (slot != -1) {
            // Looked up before the first change, which unloads the card in the target slot.
            m_dragOther = m_team[slot] && owner ? owner->getEquipedCard(m_team[slot].get()) : nullptr;
            m_toSlot = m_team[slot] ? slot : -1;
            playEffect(kDragSound);
            m_selectedSlot = slot;
            m_unequip = false;
            CardBeTouchedOkEx(m_dragSource.get());
            // Second half of a swap. With A dragged from slot 0 onto B in slot 2, the first call
            // empties both slots and puts A in 2; this one puts B in 0. Nothing is left to unload,
            // so from and to are -1.
            if (m_dragOther) {
                m_selectedSlot = m_fromSlot;
                m_fromSlot = -1;
                m_toSlot = -1;
                CardBeTouchedOkEx(m_dragOther.get());
            }
        } else {
            // Dropped outside the team slots: the card leaves the team, and the selection stays
            // where it was.
            UnLoadCard(m_fromSlot);
            RefreshLeadership();
            RefreshBaseMenuHooks();
        }
    } else if (m_dragHead && m_dragSource) {
        int cardSlot = slotOf(m_dragSource.get());
        int from = fateSlotOf(cardSlot);
        if (from != -1) m_fate[from] = -1;
        int to = fatePictureAt(location);
        if (to != -1) {
            std::shared_ptr<ClientLogic> logic = DC();
            std::shared_ptr<CardData> occupant =
                m_fate[to] == -1 || !logic ? nullptr : logic->GetCardManager()->FindLocalCard(m_fate[to]);
            // The two cards trade places if the occupant is also among the menu's cards; otherwise
            // the dragged card replaces it.
            bool swapped = false;
            if (occupant && owner) {
                for (const MenuCard& entry : owner->getCards()) {
                    if (entry.m_card && slotOf(entry.m_card.get()) == occupant->m_slot) swapped = true;
                }
            }
            playEffect(kDragSound);
            // Saved before the target is overwritten, for the slot the dragged card came from.
            int previous = m_fate[to];
            m_fate[to] = cardSlot;
            if (swapped && from != -1) m_fate[from] = previous;
        }
        m_resetFateScroll = false;
        setSvFate();
        setFatePic();
    }
    endTouch();
}

void CardEquipPage::onTouchCancelled(engine::Touch*) {
    endTouch();
}

// Shared by the end of a touch, a cancelled touch and leaving the page, so it must also work when
// nothing is dragged. It leaves m_team and m_fate alone, which is why a cancelled drag changes
// nothing.
void CardEquipPage::endTouch() {
    if (m_dragCard) {
        m_dragCard->setAnimationManager(nullptr);
        m_dragCard->removeFromParent();
    }
    m_dragCard = nullptr;
    if (m_dragHead) m_dragHead->removeFromParent();
    m_dragHead = nullptr;
    m_dragSource = nullptr;
    m_dragOther = nullptr;
    m_moved = false;
}
