// The card menu's list: its build one card per step, its filters and
// marks, and the touches that tap, drag and scroll it.
#include <tinyxml.h>

#include <algorithm>
#include <unordered_set>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardDragManager.h"
#include "Client/CardMenu/CardEquipPage.h"
#include "Client/CardMenu/CardEvolvePage.h"
#include "Client/CardMenu/CardExtractPage.h"
#include "Client/CardMenu/CardFilter.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardIntensifyPage.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CardMenu/CardTransferPage.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/GameAnimationManager.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/actions/RepeatForever.h"
#include "platform/audio/Audio.h"
#include "platform/touch/Touch.h"

using engine::Point;

namespace {

// State of one touch. It starts undecided and becomes scrolling after enough sideways travel or
// dragging after enough vertical travel. Scrolling can still turn into dragging, but dragging
// never turns back; the end or cancel of the touch resets it.
enum TouchMode { kUndecided = 0, kScrolling = 1, kDragging = 2 };
constexpr std::uint8_t kNormal = 255;

// Returns a reference, so the static empty list is needed to give it something lasting to refer to
// when there is no client logic.
const CardManager::Cards& ownedCards() {
    static const CardManager::Cards kNone;
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->GetCardManager()->getCards() : kNone;
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// -1 stands for a missing widget or a widget without card data. Callers that compare slots also
// test the widget, so that -1 is not taken for a real card.
int slotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : -1;
}

engine::Sprite* pictureSprite(const std::string& picture) {
    engine::Sprite* sprite = engine::Sprite::create();
    PopupSupport::showFrame(sprite, picture);
    return sprite;
}

// Whether the creature of the card can be extracted at the card's star.
bool extractable(const CardData& card) {
    // A creature without data or without an extractives element can't be extracted at all. Rows
    // without a readable star are passed over: with rows for stars 3 and 5, a card of star 4 gives
    // false.
    const TiXmlElement* data = GameRes::resFindCreatureData(card.m_cardIndex);
    const TiXmlElement* extractives = data ? data->FirstChildElement("extractives") : nullptr;
    if (!extractives) return false;
    for (const TiXmlElement* row = extractives->FirstChildElement("extractive"); row;
         row = row->NextSiblingElement("extractive")) {
        int star = 0;
        if (row->QueryIntAttribute("star", &star) == TIXML_SUCCESS && star == card.m_star) return true;
    }
    return false;
}

}  // namespace

// Without client logic the bag extension counts as 0, leaving the base capacity.
int CardMenuScene::capacity() const {
    std::shared_ptr<ClientLogic> logic = DC();
    return kBaseCapacity + (logic ? logic->getBagExtend() : 0);
}

// Starts a build but places no card: it resets the counters, removes widgets of cards no longer
// owned and hides the rest. updateOneCard then lists one owned card per call, and updateOneCardEnd
// closes the build.
void CardMenuScene::GetLocalCards() {
    if (!m_cardScroll) return;
    m_nextCard = 0;
    m_shownCount = 0;
    m_building = true;
    m_nextX = 0;
    m_cardScroll->setAnchorPoint(Point(0, 0));
    m_cardScroll->setPosition(kListX, kListY);
    m_cardScroll->setContentOffset(Point(0, m_cardScroll->minContainerOffset().y), false);
    const CardManager::Cards& cards = ownedCards();
    if (m_cardNumber)
        m_cardNumber->setString(std::to_string(cards.size()) + "/" + std::to_string(capacity()));
    // The owned slots go into a set so that each widget is checked with one lookup instead of a
    // walk through the whole collection.
    std::unordered_set<int> owned;
    for (const std::shared_ptr<CardData>& card : cards) owned.insert(card->m_slot);
    // Runs from the back because dropEntry shifts later entries down. When entry 3 goes, the old
    // entry 4 becomes 3, and it has already been checked. Entries without a widget stay as they
    // are.
    for (size_t i = m_cards.size(); i-- > 0;) {
        const CreatureCard* widget = m_cards[i].m_card.get();
        if (widget && widget->getCardData() && !owned.count(slotOf(widget))) dropEntry(i);
    }
    // Everything is hidden first; updateOneCard shows again just the cards that pass the filters,
    // so a filtered card needs no further handling.
    for (MenuCard& entry : m_cards) {
        entry.dropChosenMark();
        entry.hide();
    }
}

// The widget is dropped before the erase, while the entry that holds it still exists. Erasing
// moves later entries, so pointers and positions taken before the call must not be used after it.
void CardMenuScene::dropEntry(size_t position) {
    m_cards[position].dropWidget();
    m_cards.erase(m_cards.begin() + static_cast<long>(position));
}

// Lists the card at m_nextCard and moves on by one, whatever the outcome. The caller must stop at
// the number of owned cards, since the index is not checked here. Entry position and card position
// are the same number, which is why filtered cards also get an entry.
void CardMenuScene::updateOneCard() {
    const std::shared_ptr<CardData> card = ownedCards()[m_nextCard];
    // Every position has its entry, empty until its card is listed.
    if (static_cast<size_t>(m_nextCard) >= m_cards.size()) m_cards.emplace_back();
    if (!filterCheck(card)) {
        m_countdown = 0;
        ++m_nextCard;
        return;
    }
    MenuCard& entry = m_cards[m_nextCard];
    // A widget from an earlier build is reused and may have shown another card, since removals
    // shift positions. It therefore takes over the creature, data, pentacle and rarity of the card
    // now at this position.
    if (entry.m_card) {
        if (std::shared_ptr<Creature> creature = CardManager::creatureFor(*card)) {
            entry.m_card->initCreature(creature, nullptr, false);
            entry.m_card->setCardData(card);
            entry.m_card->updatePentacle();
            entry.m_card->updateRare();
        }
    } else if (CreatureCard* widget = CardManager::CreateCreCardByData(card, false, false)) {
        // List cards stand at full health and take no hits: their per-frame
        // update (health bar catch-up, damage numbers) has nothing to do, and
        // hundreds of them would cost every frame.
        widget->unscheduleUpdate();
        m_cardScroll->getContainer()->addChild(widget);
        entry.m_card = widget;
    } else {
        // No creature data: the entry stays empty.
        ++m_nextCard;
        return;
    }
    CreatureCard* widget = entry.m_card.get();
    entry.show();
    // Usable cards get their colour back from the page before.
    colourBody(widget, CheckShowType(card) ? kNormal : kDimmed);
    widget->setAnchorPoint(Point(0, 0));
    widget->setPosition(static_cast<float>(m_nextX), kCardY);
    widget->setScale(kCardScale);
    // The next card starts where this one ends. The sum is cut to a whole number: if the scale
    // were 0.5, a card 101 wide would move x from 0 to 50, not 50.5.
    m_nextX = static_cast<int>(m_nextX + widget->getContentSize().width * kCardScale);
    float height = m_cardScroll->getContentSize().height;
    // The visible width grows with the cards up to kMaxViewWidth, while the content size below
    // keeps growing, and that difference is what can be scrolled.
    m_cardScroll->setViewSize(engine::Size(std::min(static_cast<float>(m_nextX), kMaxViewWidth), height));
    m_cardScroll->setContentSize(engine::Size(static_cast<float>(m_nextX), height));
    // Marks are added card by card, so clearFirst is false; true would wipe the marks of the cards
    // listed before this one.
    if (CardManager::IsCardBeEquiped(localRole(), card) || CardManager::isCardCultivating(card->m_slot))
        SetCardEquiped({card->m_slot}, false);
    // Runs after the colouring above and may override it, depending on the open page.
    UpdateCardMarkTypeOne(m_nextCard);
    ++m_nextCard;
    ++m_shownCount;
}

// Must follow the last updateOneCard, when m_nextCard equals the number of cards gone through.
// With 30 entries and m_nextCard at 28, entries 29 and 28 are dropped, from the back so that
// nothing shifts.
void CardMenuScene::updateOneCardEnd() {
    while (m_cards.size() > static_cast<size_t>(m_nextCard)) dropEntry(m_cards.size() - 1);
    m_nextCard = 0;
    m_building = false;
    m_nextX = 0;
}

// A null filter is ignored, because filterCheck calls every stored filter without testing it.
// Adding or removing a filter does not touch the cards already shown; the list has to be built
// again.
void CardMenuScene::addFilter(const std::shared_ptr<CardFilter>& filter) {
    if (filter) m_filters.push_back(filter);
}

// Removes all filters of that name, and does nothing when there is none.
void CardMenuScene::removeFilterByName(const std::string& name) {
    m_filters.erase(
        std::remove_if(m_filters.begin(), m_filters.end(),
                       [&name](const std::shared_ptr<CardFilter>& filter) { return filter->m_name == name; }),
        m_filters.end());
}

// A card must pass all filters. With no filters every card passes except a null one.
bool CardMenuScene::filterCheck(const std::shared_ptr<CardData>& card) const {
    if (!card) return false;
    return std::all_of(m_filters.begin(), m_filters.end(),
                       [&card](const std::shared_ptr<CardFilter>& filter) { return filter->accepts(*card); });
}

// Reads the card's slot without a null check, so callers must test the card first.
bool CardMenuScene::usableOutsideTeam(const std::shared_ptr<CardData>& card) const {
    return !CardManager::IsCardBeEquiped(localRole(), card) &&
           !CardManager::isCardCultivating(card->m_slot) && !CardManager::isCardOnFate(card->m_slot);
}

// Decides between full colour and dimmed while the list is built; it does not hide cards or block
// taps.
bool CardMenuScene::CheckShowType(const std::shared_ptr<CardData>& card) const {
    if (!card) return false;
    switch (m_page) {
        case kTransferPage:
            return usableOutsideTeam(card);
        case kExtractPage:
            return usableOutsideTeam(card) && extractable(*card);
        case kTeamPage: {
            // In the fate view cards below kTopStar are dimmed. If the page node is not a team
            // page, the cast gives null and the card counts as usable.
            auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
            return !(team && team->getView() == CardEquipPage::kFateView && card->m_star < kTopStar);
        }
        default:
            return true;
    }
}

// Writes the same value to all three channels, which darkens the picture evenly; 255 leaves its
// own colours. Missing body parts are skipped.
void CardMenuScene::colourBody(CreatureCard* card, std::uint8_t grey) const {
    CardBodyUI* body = card ? card->GetBody() : nullptr;
    if (body && body->GetBody()) body->GetBody()->setColor(engine::Color3B{grey, grey, grey});
}

// Positions out of range, entries without a widget and a missing page are ignored, so it can be
// called for any position.
void CardMenuScene::UpdateCardMarkTypeOne(int position) {
    if (position < 0 || static_cast<size_t>(position) >= m_cards.size() || !m_pageNode) return;
    CreatureCard* widget = m_cards[position].m_card.get();
    if (!widget || !widget->getCardData()) return;
    const std::shared_ptr<CardData>& card = widget->getCardData();
    switch (m_page) {
        case kTeamPage: {
            auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
            int view = team ? team->getView() : 0;
            bool grey = (view == CardEquipPage::kTeamView && CardManager::isCardOnFate(card->m_slot)) ||
                        (view == CardEquipPage::kFateView && card->m_star <= 4);
            colourBody(widget, grey ? kGrey : kNormal);
            return;
        }
        case kLevelUpPage: {
            auto* levelUp = dynamic_cast<CardIntensifyPage*>(m_pageNode.get());
            // While the target is being chosen no card is greyed, since a card in use may still be
            // levelled up. For a food slot such as 2, cards in the team, cultivating or on a fate
            // slot turn grey.
            bool grey = !(levelUp && levelUp->GetNowSelectCard() == CardIntensifyPage::kTargetSlot) &&
                        !usableOutsideTeam(card);
            colourBody(widget, grey ? kGrey : kNormal);
            return;
        }
        // These pages keep the colour updateOneCard set from CheckShowType; resetting it here
        // would lose the dimming of unusable cards.
        case kEvolvePage:
        case kTransferPage:
        case kExtractPage:
            return;
        default:
            colourBody(widget, kNormal);
    }
}

// Finds an entry by the card's collection slot, not by its list position. The result points into
// m_cards, so don't keep it while entries are added or dropped. Hidden entries are found too.
MenuCard* CardMenuScene::entryOf(int cardSlot) {
    auto found = std::find_if(m_cards.begin(), m_cards.end(), [cardSlot](const MenuCard& entry) {
        return entry.m_card && entry.m_card->getCardData() && slotOf(entry.m_card.get()) == cardSlot;
    });
    return found == m_cards.end() ? nullptr : &*found;
}

const MenuCard* CardMenuScene::entryOf(int cardSlot) const {
    // The cast is sound because the other overload only reads, and the result goes back to being
    // const.
    return const_cast<CardMenuScene*>(this)->entryOf(cardSlot);
}

void CardMenuScene::SetCardSelected(int cardSlot, bool on) {
    MenuCard* entry = entryOf(cardSlot);
    if (!entry) return;
    if (!on) {
        entry->dropSelectMark();
        return;
    }
    // A second call for a selected card keeps the running mark instead of starting another
    // animation on top.
    if (entry->m_selectMark) return;
    engine::Sprite* mark = engine::Sprite::create();
    bool loops = false;
    mark->runAction(engine::RepeatForever::create(
        GameAnimationManager::getInstance().getAnimation(kSelectAnimation, nullptr, mark, &loops)));
    entry->putSelectMark(mark);
}

bool CardMenuScene::isCardSelected(int cardSlot) const {
    const MenuCard* entry = entryOf(cardSlot);
    return entry && entry->m_selectMark;
}

void CardMenuScene::unSelectAll() {
    for (MenuCard& entry : m_cards) entry.dropSelectMark();
}

void CardMenuScene::SetCardEquiped(const std::list<int>& cardSlots, bool clearFirst) {
    // With more entries than the bag holds nothing is done, so even clearFirst has no effect then.
    if (m_cards.size() > static_cast<size_t>(capacity())) return;
    if (clearFirst) {
        for (MenuCard& entry : m_cards) entry.dropChosenMark();
    }
    for (int cardSlot : cardSlots) {
        for (MenuCard& entry : m_cards) {
            // An entry that already has its mark is skipped, so repeated slots in the list don't
            // stack marks.
            if (entry.m_chosenMark || slotOf(entry.m_card.get()) != cardSlot || !entry.m_card) continue;
            entry.putChosenMark(pictureSprite(kChosenMark));
        }
    }
}

// Turns a card widget from elsewhere, such as a copy on a page, into the list's widget for the
// same collection slot. Returns null when the list has none.
CreatureCard* CardMenuScene::getEquipedCard(CreatureCard* card) const {
    if (!card || !card->getCardData()) return nullptr;
    const MenuCard* entry = entryOf(slotOf(card));
    return entry ? entry->m_card.get() : nullptr;
}

void CardMenuScene::PosCardOnBack(engine::Sprite* slot, CreatureCard* card) {
    if (!slot || !card) return;
    slot->addChild(card, 1);
    card->setAnchorPoint(Point(0.5f, 0.5f));
    const engine::Size& size = slot->getContentSize();
    // Centres the card with a small shift left and up: in a slot of 100 by 140 its middle lands at
    // (49, 75).
    card->setPosition(size.width * 0.5f - 1, size.height * 0.5f + 5);
}

// Forwards a tap to the open page. The cast guards against m_page and m_pageNode disagreeing, in
// which case the tap is ignored.
void CardMenuScene::CardBeTouched(CreatureCard* card) {
    engine::Node* page = m_pageNode.get();
    switch (m_page) {
        case kTeamPage:
            if (auto* team = dynamic_cast<CardEquipPage*>(page)) team->CardBeTouched(card);
            return;
        case kLevelUpPage:
            if (auto* levelUp = dynamic_cast<CardIntensifyPage*>(page)) levelUp->CardBeTouched(card);
            return;
        case kEvolvePage:
            if (auto* evolve = dynamic_cast<CardEvolvePage*>(page)) evolve->cardBeTouched(card);
            return;
        case kTransferPage:
            if (auto* transfer = dynamic_cast<CardTransferPage*>(page)) transfer->cardBeTouched(card);
            return;
        case kExtractPage:
            if (auto* extract = dynamic_cast<CardExtractPage*>(page)) extract->CardBeTouched(card);
            return;
        default:
            return;
    }
}

engine::Sprite* CardMenuScene::headSprite(const std::shared_ptr<Creature>& creature) const {
    return pictureSprite(creature->m_pic + "tou.png");
}

// Drags a second widget built from the same data, so the list card stays in its place. The new one
// is made before the old drag card is removed, so a failed creation changes nothing.
void CardMenuScene::cardDragOut(CreatureCard* card, engine::Touch* touch) {
    if (!card || !touch) return;
    CreatureCard* widget = CardManager::CreateCreCardByData(card->getCardData(), false, false);
    if (!widget) return;
    if (m_dragCard) m_dragCard->removeFromParent();
    widget->setAnchorPoint(Point(0.5f, 0.5f));
    widget->setPosition(convertToNodeSpace(touch->getLocation()));
    addChild(widget, kDragZOrder);
    m_dragCard = widget;
}

void CardMenuScene::headDragOut(SmallHead* head, engine::Touch* touch) {
    if (!head || !touch || !head->getCreature()) return;
    if (m_dragHead) m_dragHead->removeFromParent();
    m_dragHead = headSprite(head->getCreature());
    m_dragHead->setPosition(convertToNodeSpace(touch->getLocation()));
    addChild(m_dragHead.get(), kDragZOrder);
    // The head's card index is used as a collection slot to find the list card. If the list has no
    // such card, m_dragSource is null and the team page is not told about the drop.
    MenuCard* entry = entryOf(head->getCardIndex());
    m_dragSource = entry ? entry->m_card.get() : nullptr;
}

CreatureCard* CardMenuScene::listCardAt(const Point& point) const {
    if (!m_cardScroll) return nullptr;
    // The point comes in scene coordinates, while card boxes lie in the scrolled container, so it
    // goes through world coordinates to take the scroll offset into account.
    Point local = m_cardScroll->getContainer()->convertToNodeSpace(convertToWorldSpace(point));
    for (const MenuCard& entry : m_cards) {
        if (entry.m_shown && entry.m_card && entry.m_card->getBoundingBox().containsPoint(local))
            return entry.m_card.get();
    }
    return nullptr;
}

void CardMenuScene::setScrolling(bool on) {
    if (m_cardScroll) m_cardScroll->setTouchEnabled(on);
}

// Clears m_moved so that a touch without movement counts as a tap, and returns true so that the
// moves and the end of this touch arrive here too.
bool CardMenuScene::onTouchBegan(engine::Touch* touch) {
    m_moved = false;
    m_touchBegin = convertToNodeSpace(touch->getLocation());
    m_dragManager->onTouchBegan(touch);
    // The list follows a finger that began in its lower half only; the view
    // took the touch before the menu was asked.
    if (m_cardScroll &&
        m_touchBegin.y >= m_cardScroll->getPositionY() + m_cardScroll->getContentSize().height * 0.5f)
        setScrolling(false);
    return true;
}

void CardMenuScene::onTouchMoved(engine::Touch* touch) {
    // While the card details are open, moves are ignored and can't start a drag behind them.
    if (m_cardInfo && m_cardInfo->isVisible()) return;
    m_dragManager->onTouchMoved(touch);
    // Once a card is being dragged the gesture is settled, so the checks for direction are
    // skipped.
    if (m_dragCard) {
        follow(touch);
        return;
    }
    Point point = convertToNodeSpace(touch->getLocation());
    // Measures vertical travel alone: from (100, 50) to (130, 90) it is 40, and the sideways check
    // below gets 30. It comes before the scrolling check, so pulling a card up also ends a scroll.
    if (Point(m_touchBegin.x, point.y).distance(m_touchBegin) > kDragDistance) {
        m_touchMode = kDragging;
        setScrolling(false);
    }
    if (m_touchMode == kScrolling) return;
    if (m_touchMode == kUndecided &&
        Point(point.x, m_touchBegin.y).distance(m_touchBegin) > kScrollDistance) {
        // Set even when the touch began in the upper half and doesn't scroll, so that a sideways
        // swipe is not taken for a tap.
        m_moved = true;
        if (m_cardScroll &&
            m_touchBegin.y < m_cardScroll->getPositionY() + m_cardScroll->getContentSize().height * 0.5f) {
            m_touchMode = kScrolling;
            setScrolling(true);
            return;
        }
    }
    if (m_touchMode == kDragging) {
        m_moved = true;
        startListDrag(touch);
    }
    follow(touch);
}

void CardMenuScene::startListDrag(engine::Touch* touch) {
    Point point = convertToNodeSpace(touch->getLocation());
    // Combines the finger's current x with its starting y, because the finger may already have
    // left the row. From (100, 50) to (120, 95) the card at (120, 50) is picked.
    CreatureCard* candidate = listCardAt(Point(point.x, m_touchBegin.y));
    const std::shared_ptr<CardData> card = candidate ? candidate->getCardData() : nullptr;
    auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get());
    bool headMode = m_dragManager->getMode() == CardDragManager::kHeadMode && m_dragManager->getDropPage();
    // The team view and the transfer page drag whole cards; the fate view, or another page in head
    // mode with a drop page, drags heads. An existing drag of the same kind blocks a new one.
    bool cardDrag = !m_dragCard && ((team && team->getView() == CardEquipPage::kTeamView) ||
                                    dynamic_cast<CardTransferPage*>(m_pageNode.get()));
    bool headDrag =
        !m_dragHead && ((team && team->getView() == CardEquipPage::kFateView) || (!team && headMode));
    if (!cardDrag && !headDrag) return;
    engine::Audio::getInstance()->playEffect(kDragSound);
    if (!card) return;
    if (cardDrag) {
        // A card on a fate slot can't be dragged as a whole card.
        if (CardManager::isCardOnFate(card->m_slot)) return;
        m_dragSource = candidate;
        cardDragOut(candidate, touch);
        return;
    }
    // Fate slots take only cards of five stars outside the team.
    if (team && (CardManager::IsCardBeEquiped(localRole(), card) || card->m_star < kTopStar)) return;
    m_dragSource = candidate;
    m_dragHead = headSprite(candidate->getCreature());
    m_dragHead->setPosition(point);
    addChild(m_dragHead.get(), kDragZOrder);
}

void CardMenuScene::follow(engine::Touch* touch) {
    Point point = convertToNodeSpace(touch->getLocation());
    if (m_dragCard) m_dragCard->setPosition(point);
    if (m_dragHead) m_dragHead->setPosition(point);
}

void CardMenuScene::onTouchEnded(engine::Touch* touch) {
    m_dragManager->onTouchEnded(touch);
    m_touchMode = kUndecided;
    setScrolling(true);
    bool put = false;
    // The drop goes to the drag manager before the references are cleared, because both it and the
    // team page below need the dragged widget and its source.
    if (m_dragManager->getMode() == CardDragManager::kCardMode) {
        put = m_dragManager->putCard(m_dragCard.get(), touch);
    } else if (m_dragManager->getMode() == CardDragManager::kHeadMode) {
        m_dragManager->putHead(m_dragSource.get(), touch);
    }
    // Moves and taps exclude each other: a touch that moved is reported to a team page as a drop,
    // and one that didn't is a tap on the list card under the finger.
    if (m_moved) {
        if (auto* team = dynamic_cast<CardEquipPage*>(m_pageNode.get())) {
            if (m_dragCard && m_dragSource) {
                team->cardMovedEnded(touch, m_dragSource.get());
            } else if (m_dragHead && m_dragSource) {
                team->cardMovedEndedEx(touch, m_dragSource.get());
            }
        }
    } else if (CreatureCard* tapped = listCardAt(convertToNodeSpace(touch->getLocation()))) {
        CardBeTouched(tapped);
    }
    // A card that was put stays in the node tree; otherwise its widget is removed. The reference
    // is cleared in both cases, so the next touch starts without a drag card.
    if (!put) dropDragCard();
    m_dragCard = nullptr;
    endDrags();
}

// Cleans up like a normal end but skips putCard, putHead and the tap, so a cancelled touch changes
// no slot.
void CardMenuScene::onTouchCancelled(engine::Touch* touch) {
    m_dragManager->onTouchEnded(touch);
    m_touchMode = kUndecided;
    setScrolling(true);
    dropDragCard();
    m_dragCard = nullptr;
    endDrags();
}

// Leaves m_dragCard set; both callers clear it right afterwards.
void CardMenuScene::dropDragCard() {
    if (!m_dragCard) return;
    m_dragCard->setAnimationManager(nullptr);
    m_dragCard->removeFromParent();
}

// Removes the dragged head whether or not it was put, as it is just a picture. The source is a
// card of the list, so only the reference to it is dropped.
void CardMenuScene::endDrags() {
    m_dragSource = nullptr;
    if (m_dragHead) m_dragHead->removeFromParent();
    m_dragHead = nullptr;
}
