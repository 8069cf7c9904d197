/*
 * The page feeds food cards to one target card, which gains experience and levels for gold. A
 * touch selects a slot; CardBeTouched or a second touch on a filled slot records what is planned
 * in m_put, m_putIndex and m_replaceIndex and opens the popup, whose OK button carries it out in
 * CardBeTouchedOk. After slots change, CardInfoRefresh has to run, because it works out the
 * forecast and the m_cost that updateIntensify checks against the player's money. The request
 * carries only card slots; its answer brings the new money and the changed target card, and only
 * then are the eaten foods dropped.
 */
#include "Client/CardMenu/CardIntensifyPage.h"

#include <algorithm>
#include <cmath>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardAnswer.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Arithmetic.h"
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

constexpr const char* kSource = "Classes/Client/CardMenu/CardIntensifyPage";
// Values of the answer's result field. A result that is neither of the two shows the general error
// message.
constexpr int kFed = 1;
constexpr int kShortOfGold = 2;
// The level cap is 10 plus 5 for each half star, so a card with 3 half stars may reach 25, within
// kMaxLevel.
constexpr int kBaseCap = 10;
constexpr int kCapPerHalfStar = 5;
// Food above this star, or with half stars of another creature, is asked about.
constexpr int kAskedStar = 2;
// Tutorial steps this page completes: placing a target moves 54 to 55, placing a food 55 to 56 and
// a successful feeding 56 to 57.
constexpr int kTargetStep = 54;
constexpr int kFoodStep = 55;
constexpr int kFedStep = 56;

std::string message(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

// Accepts null, so a node the layout does not supply is simply skipped.
void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Returns a reference, so the empty case needs a static null record that outlives the call.
// Callers test the result instead of testing the widget and its record separately.
const std::shared_ptr<CardData>& recordOf(const engine::RefPtr<CreatureCard>& card) {
    static const std::shared_ptr<CardData> kNone;
    return card ? card->getCardData() : kNone;
}

// Advances only from the expected step, so placing a second target or food later leaves the
// tutorial where it is.
void moveTutorial(engine::Node* node, int from) {
    if (node && Tutorial::getTutorialStep() == from) Tutorial::onSetTutorial(node, from + 1);
}

// A horizontal bar: the change rate (1, 0) lets only the width follow the percentage, and the
// midpoint at x = 0 makes it grow from the left edge. A missing frame gives a bar over an empty
// sprite.
engine::ProgressTimer* bar(const char* picture) {
    engine::SpriteFrame* frame = findFrame(picture);
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    engine::ProgressTimer* timer = engine::ProgressTimer::create(sprite);
    if (!timer) return nullptr;
    timer->setType(engine::ProgressTimerType::Bar);
    timer->setAnchorPoint(Point(0, 0));
    timer->setBarChangeRate(Point(1, 0));
    timer->setMidpoint(Point(0, 0.5f));
    return timer;
}

}  // namespace

const Point CardIntensifyPage::kTargetMarkerOffset(-1.0f, 5.0f);
const Point CardIntensifyPage::kFoodMarkerOffset(-0.6f, 3.0f);

CardIntensifyPage* CardIntensifyPage::create() {
    return engine::create<CardIntensifyPage>();
}

CardIntensifyPage* CardIntensifyPage::Load() {
    return engine::LayoutReader::read<CardIntensifyPage>("CardIntensify");
}

bool CardIntensifyPage::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void CardIntensifyPage::setOwner(CardMenuScene* owner) {
    m_owner.reset(owner);
}

CardMenuScene* CardIntensifyPage::getOwner() const {
    return m_owner.get();
}

// Experience a card yields as food: a base of 10, all it took to climb from level 1 (10 * level *
// (level - 1) / 2, the sum of getReqExp over the lower levels), a star bonus of 0, 10, 30, 70 for
// stars 1 to 4, and its unfinished experience. Level 3, star 2, 4 experience: 10 + 30 + 10 + 4 =
// 54.
int CardIntensifyPage::getfillExp(const std::shared_ptr<CardData>& card) {
    if (!card) return 0;
    double level = card->m_level;
    double exp =
        (level * (level - 1) + 2) * 10 * 0.5 + (std::pow(2.0, card->m_star - 1) - 1) * 10 + card->m_exp;
    return truncated(exp);
}

// Experience needed to go from this level to the next: 10 at level 1, 30 at level 3. It is 0 at
// level 0, so callers must not divide by it unchecked.
int CardIntensifyPage::getReqExp(int level, int) {
    return 10 * level;
}

// Gold for experience gained while the target stands at one level: 20 experience at level 2 cost
// 40. Feeding that crosses levels must be priced level by level.
int CardIntensifyPage::calculateNeedGold(int, int level, int exp) {
    return truncated(static_cast<double>(level) * exp);
}

bool CardIntensifyPage::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "Card_Zero", m_Card_Zero);
    // Layout names count from 1 and slots from 0: CardIN_1 is food slot 0.
    for (int i = 0; i < kFoodSlots; ++i)
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("CardIN_" + std::to_string(i + 1)).c_str(),
                           m_foodSlots[i]);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSelect", m_btnSelect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSelect", m_lbbmSelect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnIntensify", m_btnIntensify);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmIntensify", m_lbbmIntensify);
    for (int i = 0; i < 5; ++i) {
        std::string star = "sprPentacle" + std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, (star + "Back").c_str(), m_starBacks[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, star.c_str(), m_stars[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLv", m_lbbmLv);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprArrow", m_sprArrow);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLvTo", m_lbbmLvTo);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBarBack", m_sprExpBarBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprExpBar", m_sprExpBar);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmExp", m_lbbmExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost", m_lbbmCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCoin", m_sprCoin);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmCost2", m_lbbmCost2);
    return false;
}

engine::Selector<engine::Ref*> CardIntensifyPage::resolveControlSelector(engine::Ref*,
                                                                         const std::string& selectorName) {
    if (selectorName == "onCardIntensify") return engine::selector(this, &CardIntensifyPage::onCardIntensify);
    if (selectorName == "onQuickSelect") return engine::selector(this, &CardIntensifyPage::onQuickSelect);
    return {};
}

// Needs the layout's members bound already: the bars are hung into m_sprExpBar and the marker is
// placed on the target's node.
void CardIntensifyPage::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_lbbmCost) m_lbbmCost->setString(message("CardIntensify6"));
    if (m_lbbmSelect) m_lbbmSelect->setString(message("CardIntensify8"));
    if (m_lbbmIntensify) m_lbbmIntensify->setString(message("CardIntensify7"));
    m_selectMarker = engine::Sprite::create();
    bool loops = false;
    if (engine::ActionInterval* animation = GameAnimationManager::getInstance().getAnimation(
            kSelectAnimation, nullptr, m_selectMarker.get(), &loops))
        m_selectMarker->runAction(engine::RepeatForever::create(animation));
    addChild(m_selectMarker.get(), 1);
    // The predicted bar first, so that the current one is drawn over it.
    m_predictedBar = bar(kPredictedBarPicture);
    m_bar = bar(kBarPicture);
    for (engine::ProgressTimer* timer : {m_predictedBar.get(), m_bar.get()}) {
        if (timer && m_sprExpBar) m_sprExpBar->addChild(timer);
    }
    // No slot is selected yet; -1 makes the next call count as a change, so that it stores the
    // target slot instead of returning early.
    m_selectedSlot = -1;
    SetNowSelectCard(kTargetSlot);
    // Nothing is forecast until a target is placed. The two bars are children of m_sprExpBar and
    // disappear with it.
    setCardIntensifyResultVisible(false);
}

engine::Sprite* CardIntensifyPage::slotNode(int slot) const {
    if (slot == kTargetSlot) return m_Card_Zero.get();
    return slot >= 0 && slot < kFoodSlots ? m_foodSlots[slot].get() : nullptr;
}

// Gives the slot's own pointer, so assigning to the result fills or empties the slot. The caller
// must pass a food index or kTargetSlot; -1 would index outside m_foods.
engine::RefPtr<CreatureCard>& CardIntensifyPage::occupant(int slot) {
    return slot == kTargetSlot ? m_target : m_foods[slot];
}

// The marker is placed again even for the slot already selected, but the owner hears only of a
// real change. A slot without a node leaves the selection as it was.
void CardIntensifyPage::SetNowSelectCard(int slot) {
    engine::Sprite* node = slotNode(slot);
    if (!node) return;
    if (m_selectMarker) {
        m_selectMarker->setVisible(true);
        bool target = slot == kTargetSlot;
        m_selectMarker->setScale(target ? 1.0f : kFoodMarkerScale);
        m_selectMarker->setPosition(node->getPosition() + (target ? kTargetMarkerOffset : kFoodMarkerOffset));
    }
    if (slot == m_selectedSlot) return;
    m_selectedSlot = slot;
    if (CardMenuScene* owner = m_owner.get()) owner->UpdateCardMarkTypeOne(slot);
}

void CardIntensifyPage::openPopup(CreatureCard* card, const char* okKey) {
    CardMenuScene* owner = m_owner.get();
    if (!owner) return;
    CardInfo::_onShow(owner, owner->getCardInfo(), card,
                      engine::Selector<>(this, &CardIntensifyPage::CardBeTouchedOk), okKey);
}

// The first touch on a slot selects it; another touch on the selected slot, if it holds a card,
// offers to take that card out. Touches outside the slots return false and are left to others.
bool CardIntensifyPage::onTouchBegan(engine::Touch* touch) {
    if (!isVisible() || !touch) return false;
    for (int slot : {0, 1, 2, 3, 4, 5, kTargetSlot}) {
        engine::Sprite* node = slotNode(slot);
        if (!node || !node->getParent()) continue;
        // The bounding box is in the parent's coordinates, so the touch is converted to the
        // parent's space and not to the node's own.
        if (!node->getBoundingBox().containsPoint(
                node->getParent()->convertToNodeSpace(touch->getLocation())))
            continue;
        if (slot == m_selectedSlot && occupant(slot)) {
            // The same plan CardBeTouched would make for a placed card: OK empties this slot and
            // puts nothing in.
            m_putIndex = slot;
            m_replaceIndex = -1;
            m_put = true;
            openPopup(occupant(slot).get(), "UnEquip");
        }
        SetNowSelectCard(slot);
        return true;
    }
    return false;
}

// Decides what OK will do with a card. One already on the page can only be taken out; another is
// meant for the selected slot, whose present card is noted in m_replaceIndex. The fields stay as
// set here until CardBeTouchedOk reads them.
bool CardIntensifyPage::CardBeTouched(CreatureCard* card) {
    if (!card || !card->getCardData()) return false;
    bool occupied = m_selectedSlot >= 0 && occupant(m_selectedSlot);
    int cardSlot = card->getCardData()->m_slot;
    // Two numberings meet here: cardSlot is the card's place in the player's collection,
    // m_putIndex a slot of this page or -1.
    m_putIndex = FindPuttedCard(cardSlot);
    m_put = m_putIndex != -1;
    m_replaceIndex = occupied && !m_put ? m_selectedSlot : -1;
    if (m_put) {
        openPopup(card, "UnEquip");
    } else if (m_selectedSlot == kTargetSlot) {
        openPopup(card, "Select");
    } else {
        // Food is used up, so a card that is equipped, in training or on fate gets an empty key
        // and with it a popup without an OK button. A target is kept, hence no such test above.
        bool busy = CardManager::IsCardBeEquiped(localRole(), card->getCardData()) ||
                    CardManager::isCardCultivating(cardSlot) || CardManager::isCardOnFate(cardSlot);
        openPopup(card, busy ? "" : "Select");
    }
    return true;
}

// The slot must be empty: an old widget would be overwritten here without leaving the node tree or
// losing its mark in the owner's list. The widget must have a record. CardBeTouchedOk unloads the
// slot first, onQuickSelect skips filled ones.
void CardIntensifyPage::place(int slot, CreatureCard* widget) {
    CardMenuScene::PosCardOnBack(slotNode(slot), widget);
    occupant(slot) = widget;
    if (CardMenuScene* owner = m_owner.get()) owner->SetCardSelected(widget->getCardData()->m_slot, true);
}

void CardIntensifyPage::CardBeTouchedOk() {
    CardMenuScene* owner = m_owner.get();
    CreatureCard* card = owner && owner->getCardInfo() ? owner->getCardInfo()->getCard() : nullptr;
    std::shared_ptr<Role> role = localRole();
    if (!card || !card->getCardData() || !role) return;
    // Holds the record itself, since the popup's card may be the very widget that UnLoadCard is
    // about to drop.
    std::shared_ptr<CardData> record = card->getCardData();
    // Either index may be -1, which UnLoadCard ignores. For a card being taken out, the first call
    // is the whole job and the block below is skipped.
    UnLoadCard(m_putIndex);
    UnLoadCard(m_replaceIndex);
    if (!m_put) {
        CreatureCard* widget = CardManager::CreateCreCardByData(record, false, false);
        UnLoadCard(m_selectedSlot);
        if (widget && m_selectedSlot == kTargetSlot) {
            place(kTargetSlot, widget);
            moveTutorial(getParent(), kTargetStep);
        } else if (widget && m_selectedSlot >= 0 && !CardManager::IsCardBeEquiped(role, record)) {
            place(m_selectedSlot, widget);
            moveTutorial(getParent(), kFoodStep);
        }
    }
    // Moves the selection on to the next empty slot, so that cards can be chosen one after another
    // without touching slots in between.
    FindFirstVacancy();
    CardInfoRefresh();
}

// Empties a slot; a slot out of range or already empty does nothing, so callers need not check.
// The owner's mark is cleared first, because the record is reached through the widget that is
// released at the end.
void CardIntensifyPage::UnLoadCard(int slot) {
    if (slot < 0 || slot > kTargetSlot) return;
    engine::RefPtr<CreatureCard>& held = occupant(slot);
    if (!held) return;
    if (CardMenuScene* owner = m_owner.get(); owner && held->getCardData())
        owner->SetCardSelected(held->getCardData()->m_slot, false);
    held->setAnimationManager(nullptr);
    held->removeFromParentAndCleanup(true);
    held = nullptr;
}

// The target comes before the foods. With every slot filled the selection stays where it is.
void CardIntensifyPage::FindFirstVacancy() {
    if (!m_target) {
        SetNowSelectCard(kTargetSlot);
        return;
    }
    for (int slot = 0; slot < kFoodSlots; ++slot) {
        if (!m_foods[slot]) {
            SetNowSelectCard(slot);
            return;
        }
    }
}

// Looks a card up by its collection slot and returns its page slot, or -1 when it is not on the
// page.
int CardIntensifyPage::FindPuttedCard(int cardSlot) const {
    for (int slot = 0; slot < kFoodSlots; ++slot) {
        if (recordOf(m_foods[slot]) && recordOf(m_foods[slot])->m_slot == cardSlot) return slot;
    }
    if (recordOf(m_target) && recordOf(m_target)->m_slot == cardSlot) return kTargetSlot;
    return -1;
}

bool CardIntensifyPage::placed(int cardSlot) const {
    return FindPuttedCard(cardSlot) != -1;
}

// Highest level the target can reach in this feeding. A food of the same creature lends its half
// stars if it has more; the largest count decides, they are not added up. Target 1, equal foods 2
// and 3: 10 + 5 * 3 = 25, limited by kMaxLevel. Without a target it is the base cap.
int CardIntensifyPage::getLevelCap() const {
    const std::shared_ptr<CardData>& target = recordOf(m_target);
    if (!target) return kBaseCap;
    int halfStars = target->m_semiPentacle;
    for (const engine::RefPtr<CreatureCard>& food : m_foods) {
        const std::shared_ptr<CardData>& record = recordOf(food);
        if (record && record->m_cardIndex == target->m_cardIndex)
            halfStars = std::max(halfStars, record->m_semiPentacle);
    }
    return std::min(kMaxLevel, kBaseCap + kCapPerHalfStar * halfStars);
}

void CardIntensifyPage::setCardIntensifyResultVisible(bool visible) {
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_lbbmLv.get()), static_cast<engine::Node*>(m_sprArrow.get()),
          static_cast<engine::Node*>(m_lbbmLvTo.get()), static_cast<engine::Node*>(m_sprExpBarBack.get()),
          static_cast<engine::Node*>(m_sprExpBar.get()), static_cast<engine::Node*>(m_lbbmExp.get()),
          static_cast<engine::Node*>(m_lbbmCost.get()), static_cast<engine::Node*>(m_sprCoin.get()),
          static_cast<engine::Node*>(m_lbbmCost2.get())})
        show(node, visible);
    for (int i = 0; i < 5; ++i) {
        show(m_starBacks[i].get(), visible);
        show(m_stars[i].get(), visible);
    }
}

// Plays the feeding through on local copies and shows the outcome without changing the target's
// record. Level 1 with 0 experience and one food worth 54: 10 to level 2 cost 10 gold, 20 to level
// 3 cost 40, the last 24 cost 72. The labels then read 3/10, 24/30 and 122.
void CardIntensifyPage::CardInfoRefresh() {
    const std::shared_ptr<CardData>& target = recordOf(m_target);
    if (!target) {
        m_cost = 0;
        setCardIntensifyResultVisible(false);
        return;
    }
    int cap = getLevelCap();
    // A level-0 target shows a full bar.
    auto percent = [](int exp, int level) {
        // getReqExp is 0 at level 0, so the division is avoided there.
        return level > 0 ? static_cast<float>(exp) * 100.0f / static_cast<float>(getReqExp(level, 0))
                         : 100.0f;
    };
    if (m_lbbmLv) m_lbbmLv->setString(message("CardIntensify3") + std::to_string(target->m_level));
    if (m_bar) m_bar->setPercentage(percent(target->m_exp, target->m_level));
    int level = target->m_level;
    int exp = target->m_exp;
    int gold = 0;
    for (const engine::RefPtr<CreatureCard>& food : m_foods) {
        const std::shared_ptr<CardData>& record = recordOf(food);
        if (!record) continue;
        // This food gives experience like the others but adds nothing to the cost.
        bool free = record->m_cardIndex == kFreeFood;
        int feed = getfillExp(record);
        while (feed > 0) {
            // At the cap the rest of the food is lost: it brings neither experience nor cost, and
            // the experience shown is 0.
            if (level >= cap) {
                level = cap;
                exp = 0;
                break;
            }
            // What is still missing for the next level. A food that matches it exactly takes the
            // branch below, raises the level and leaves 0 experience.
            int need = getReqExp(level, target->m_star) - exp;
            if (feed < need) {
                exp += feed;
                if (!free) gold = saturatedAdd(gold, calculateNeedGold(target->m_star, level, feed));
                break;
            }
            if (!free) gold = saturatedAdd(gold, calculateNeedGold(target->m_star, level, need));
            // The current bar lies over the predicted one. Once a level is gained its old filling
            // would hide the start of the new level's forecast, so it is emptied.
            if (m_bar) m_bar->setPercentage(0);
            ++level;
            exp = 0;
            feed -= need;
        }
    }
    // Kept for updateIntensify, which compares it with the player's money.
    m_cost = gold;
    if (m_lbbmCost2) m_lbbmCost2->setString(std::to_string(gold));
    if (m_lbbmLvTo) m_lbbmLvTo->setString(std::to_string(level) + "/" + std::to_string(cap));
    if (m_lbbmExp)
        m_lbbmExp->setString(std::to_string(exp) + "/" + std::to_string(getReqExp(level, target->m_star)));
    if (m_predictedBar) m_predictedBar->setPercentage(percent(exp, level));
    // Has to come before the star loop: it turns on all five stars, and the loop then hides those
    // not earned.
    setCardIntensifyResultVisible(true);
    // Turns the cap back into half stars, two to a full star. A cap of 25 gives 3: star 0 is full,
    // star 1 half, the others hidden.
    int halfStars = (cap - kBaseCap) / kCapPerHalfStar;
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* star = m_stars[i].get();
        if (!star) continue;
        bool full = i < halfStars / 2;
        bool half = i == halfStars / 2 && halfStars % 2 == 1;
        if (engine::SpriteFrame* frame = findFrame(full ? "qt_pinzhixing.png" : "qt_pinzhixingban.png")) {
            if (full || half) star->setDisplayFrame(frame);
        }
        star->setVisible(full || half);
    }
}

// Starts the feeding or asks first. A target at its own cap is refused, with one message while
// that cap is below kMaxLevel and another when it has reached it.
void CardIntensifyPage::onCardIntensify(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    const std::shared_ptr<CardData>& target = recordOf(m_target);
    if (!target) return;
    int ownCap = kCapPerHalfStar * target->m_semiPentacle + kBaseCap;
    if (target->m_level == ownCap) {
        MessageBox2::onSetMessage(message(ownCap < kMaxLevel ? "CardIntensify10" : "CardIntensify11"), this,
                                  true, "", nullptr);
        return;
    }
    bool strong = false;
    bool foreignHalfStars = false;
    for (const engine::RefPtr<CreatureCard>& food : m_foods) {
        const std::shared_ptr<CardData>& record = recordOf(food);
        if (!record) continue;
        strong = strong || record->m_star > kAskedStar;
        foreignHalfStars =
            foreignHalfStars || (record->m_semiPentacle != 0 && record->m_cardIndex != target->m_cardIndex);
    }
    // Only one question is asked, and the one about high stars wins when both apply.
    const char* question = strong ? "CardIntensify12" : foreignHalfStars ? "CardIntensify9" : nullptr;
    if (question) {
        MessageBox3::onSetMessage(message(question), this, true,
                                  engine::CallFunc::create(this, &CardIntensifyPage::onMessageOk), "", false);
        return;
    }
    updateIntensify();
}

void CardIntensifyPage::onMessageOk() {
    updateIntensify();
}

// Reached directly or from the question's OK, so it checks everything again itself. While an
// answer is awaited, m_sending turns further calls away.
void CardIntensifyPage::updateIntensify() {
    const std::shared_ptr<CardData>& target = recordOf(m_target);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!target || target->m_slot == -1 || !logic || !role || m_sending) return;
    if (m_cost > role->m_money) {
        MessageBox2::onSetMessage(message("EquipmentUpdateError2"), this, true, "", nullptr);
        return;
    }
    WebRequest request(WebRequest::Host::Game, "CardService.asmx", "fildCard");
    request.field("uid", logic->getUserId()).field("to", target->m_slot);
    bool any = false;
    for (int slot = 0; slot < kFoodSlots; ++slot) {
        const std::shared_ptr<CardData>& record = recordOf(m_foods[slot]);
        any = any || record;
        // Fields are named from1 upwards, one per food slot; an empty slot is sent as -1. That is
        // also why a target whose slot is -1 is refused above.
        request.field("from" + std::to_string(slot + 1), record ? record->m_slot : -1);
    }
    // Leaves before m_sending is set; otherwise no answer would ever come to clear it.
    if (!any) return;
    m_sending = true;
    request.overlay(this).send(this, &CardIntensifyPage::onUpdateIntensifyRecord);
}

void CardIntensifyPage::onUpdateIntensifyRecord(WebAnswer& answer) {
    // Cleared before the answer is looked at, so that an unreadable one does not block the button
    // for good.
    m_sending = false;
    if (!answer.readable()) return;
    TiXmlElement* root = answer.root();
    int result = 0;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (WebAnswer::childInt(root, "result", result) && logic && role) {
        if (result == kFed) {
            engine::Audio::getInstance()->playEffect(kDoneSound);
            int gold = 0;
            // The money is taken from the answer, not reduced by the local m_cost. If the field is
            // absent the old amount stays.
            if (WebAnswer::childInt(root, "gold", gold)) role->m_money = gold;
            if (CardMenuScene* owner = m_owner.get()) owner->UpdateMoney();
            TiXmlDocument doc;
            if (std::shared_ptr<CardData> record =
                    CardAnswer::updateOwned(CardAnswer::cardOf(root, "cardR", doc))) {
                for (int slot = 0; slot < kFoodSlots; ++slot) {
                    // A copy of the pointer, not a reference: UnLoadCard releases the widget, and
                    // the record's slot is still needed after it.
                    const std::shared_ptr<CardData> food = recordOf(m_foods[slot]);
                    if (!food) continue;
                    UnLoadCard(slot);
                    logic->GetCardManager()->MoveLocalCard(food->m_slot);
                }
                moveTutorial(getParent(), kFedStep);
                CardAnswer::refreshWidget(m_target.get(), *record);
            }
        } else if (result == kShortOfGold) {
            WebAnswer::showMessage("EquipmentUpdateError2", this);
        } else {
            WebAnswer::showMessage("TaskDoneError-1", this);
        }
    }
    if (!m_owner) return;
    // Runs after failures too. The target's mark is set after GetLocalCards, so that it applies to
    // the list as that call leaves it.
    CardInfoRefresh();
    m_owner.get()->GetLocalCards();
    if (recordOf(m_target)) m_owner.get()->SetCardSelected(recordOf(m_target)->m_slot, true);
    FindFirstVacancy();
}

// Fills the empty food slots with cheap cards: level 1, at most kQuickSelectMaxStar stars, neither
// equipped nor on the page already. Filled slots keep their card and the selection does not move.
void CardIntensifyPage::onQuickSelect(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic) return;
    std::vector<std::shared_ptr<CardData>> candidates;
    for (const std::shared_ptr<CardData>& card : logic->GetCardManager()->getCards()) {
        if (candidates.size() >= kFoodSlots) break;
        if (!card || card->m_star < 1 || card->m_star > kQuickSelectMaxStar || card->m_level != 1) continue;
        if (CardManager::IsCardBeEquiped(role, card) || placed(card->m_slot)) continue;
        // Food is destroyed, and the popup refuses training and fate cards.
        if (CardManager::isCardCultivating(card->m_slot) || CardManager::isCardOnFate(card->m_slot)) continue;
        candidates.push_back(card);
    }
    size_t next = 0;
    // Candidates go to empty slots in order: with slots 0 and 2 taken, three of them land in 1, 3
    // and 4. A candidate whose widget cannot be made is passed over and its slot stays empty.
    for (int slot = 0; slot < kFoodSlots && next < candidates.size(); ++slot) {
        if (m_foods[slot]) continue;
        if (CreatureCard* widget = CardManager::CreateCreCardByData(candidates[next], false, false))
            place(slot, widget);
        ++next;
    }
    CardInfoRefresh();
}

// Clears the marks in the owner's list when the page leaves the screen.
void CardIntensifyPage::onExit() {
    if (CardMenuScene* owner = m_owner.get()) owner->unSelectAll();
    engine::Layer::onExit();
}
