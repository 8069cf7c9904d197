/*
 * Builds the card strip step by step and answers touch questions about it. restart() rewinds the
 * cursor made of m_nextIndex and m_nextX, then each loadNext() call turns one owned card into a
 * widget, until the list runs out and m_loading falls. Entries share their index with the card
 * manager's list, so a reload replaces old widgets in place. Selection marks and lookups go by
 * card slot, while hit tests use the widget's box in the scrolled content.
 */
#include "Client/SpireScene/CardStrip.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "Client/ActScene/ActPortraits.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/GameAnimationManager.h"
#include "Model/CardData.h"
#include "platform/actions/RepeatForever.h"
#include "platform/nodes/Sprite.h"

namespace {

// The -1 for a missing widget or missing data is what owned() rejects, so restart() removes such
// entries.
int slotOf(const CreatureCard* card) {
    return card && card->getCardData() ? card->getCardData()->m_slot : -1;
}

bool owned(int cardSlot) {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic && cardSlot >= 0 && logic->GetCardManager()->FindLocalCard(cardSlot);
}

}  // namespace

CardStrip::CardStrip(Tint tint, Chosen chosen) : m_tint(std::move(tint)), m_chosen(std::move(chosen)) {}

CardStrip::~CardStrip() {
    for (MenuCard& entry : m_entries) entry.dropWidget();
}

void CardStrip::restart() {
    m_nextIndex = 0;
    m_loading = true;
    m_nextX = 0;
    // Each entry is tested once, and its widget is dropped before the entry goes. Kept entries
    // hold their old widgets until loadNext() reaches their index, so the strip does not go blank
    // during a reload.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](MenuCard& entry) {
                                       if (owned(slotOf(entry.m_card.get()))) return false;
                                       entry.dropWidget();
                                       return true;
                                   }),
                    m_entries.end());
    for (MenuCard& entry : m_entries) entry.dropChosenMark();
    if (m_view) {
        m_view->setAnchorPoint(engine::Point(0, 0));
        m_view->setPosition(kX, kY);
    }
}

void CardStrip::loadNext() {
    if (!m_loading) return;
    std::shared_ptr<ClientLogic> logic = DC();
    engine::Node* container = m_view ? m_view->getContainer() : nullptr;
    // Stands in for the card list when there is no client logic. It has to outlive the reference
    // below.
    const CardManager::Cards empty;
    const CardManager::Cards& cards = logic ? logic->GetCardManager()->getCards() : empty;
    const size_t index = static_cast<size_t>(m_nextIndex);
    // Also ends the loading when there is no container. Entries from index on are leftovers of a
    // longer earlier list: with 5 cards and 7 entries, the last 2 are dropped.
    if (index >= cards.size() || !container) {
        for (size_t i = std::min(index, m_entries.size()); i < m_entries.size(); ++i)
            m_entries[i].dropWidget();
        if (m_entries.size() > index) m_entries.resize(index);
        m_loading = false;
        return;
    }
    const std::shared_ptr<CardData>& card = cards[index];
    CreatureCard* widget = CardManager::CreateCreCardByData(card, false, true);
    if (index < m_entries.size()) {
        m_entries[index].dropWidget();
        m_entries[index] = MenuCard(widget);
    } else {
        m_entries.emplace_back(widget);
    }
    // Advances before the null check, so a card without a widget keeps an empty entry. Indices
    // stay aligned with the card list and the next call moves on.
    ++m_nextIndex;
    if (!widget) return;
    container->addChild(widget);
    // m_tint, like m_chosen below, must hold a callable, since calling an empty std::function
    // throws.
    if (CardBodyUI* body = widget->GetBody()) body->setColor(m_tint(*card));
    widget->setAnchorPoint(engine::Point(0, 0));
    widget->setScale(kScale);
    widget->setPosition(static_cast<float>(m_nextX), kCardY);
    // The running edge is truncated to whole units: a widget 125 wide takes 112.5, so the next
    // ones start at 112 and then 224.
    m_nextX = static_cast<int>(m_nextX + kScale * widget->getContentSize().width);
    const float height = m_view->getContentSize().height;
    // The visible width grows with the cards up to kMaxViewWidth. Beyond that only the content
    // widens, which leaves something to scroll.
    m_view->setViewSize(
        engine::Size(std::min(static_cast<float>(m_nextX), kMaxViewWidth), m_view->getViewSize().height));
    m_view->setContentSize(engine::Size(static_cast<float>(m_nextX), height));
    if (m_chosen(*card)) {
        engine::Sprite* mark = engine::Sprite::create();
        PopupSupport::showFrame(mark, kChosenMark);
        m_entries[index].putChosenMark(mark);
    }
}

void CardStrip::markSelected(const std::vector<int>& cardSlots) {
    for (MenuCard& entry : m_entries) entry.dropSelectMark();
    for (int cardSlot : cardSlots) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const MenuCard& entry) {
            return slotOf(entry.m_card.get()) == cardSlot;
        });
        // A slot listed twice finds the same entry again, and the mark it already has prevents a
        // second one.
        if (found == m_entries.end() || found->m_selectMark) continue;
        engine::Sprite* mark = engine::Sprite::create();
        bool loops = false;
        mark->runAction(engine::RepeatForever::create(
            GameAnimationManager::getInstance().getAnimation(kSelectAnimation, nullptr, mark, &loops)));
        found->putSelectMark(mark);
    }
}

CreatureCard* CardStrip::cardAt(const engine::Point& point) const {
    if (!m_view) return nullptr;
    // Turns the point into content coordinates: with the view at x 38 and an offset of -100, a
    // point at x 438 lands at 500.
    const engine::Point inContent = point - m_view->getPosition() - m_view->getContentOffset();
    for (const MenuCard& entry : m_entries) {
        if (entry.m_card && entry.m_card->getBoundingBox().containsPoint(inContent))
            return entry.m_card.get();
    }
    return nullptr;
}

CreatureCard* CardStrip::cardOfSlot(int cardSlot) const {
    for (const MenuCard& entry : m_entries) {
        if (entry.m_card && slotOf(entry.m_card.get()) == cardSlot) return entry.m_card.get();
    }
    return nullptr;
}

bool CardStrip::followTouch(TouchMode& mode, const engine::Point& from, const engine::Point& point) const {
    // Tested on every move, even in scroll mode, so a scroll can still become a vertical drag. The
    // way back is closed, because scrolling needs kModeUndecided.
    if (std::abs(point.y - from.y) > kDragDistance) {
        mode = kModeVertical;
        if (m_view) m_view->setTouchEnabled(false);
    }
    if (mode != kModeUndecided || !m_view || std::abs(point.x - from.x) <= kScrollStep ||
        from.y >= m_view->getPosition().y + m_view->getContentSize().height / 2)
        return false;
    mode = kModeScroll;
    m_view->setTouchEnabled(true);
    return true;
}

// The empty-head test comes before the sprite is made, so nothing is added to the screen in that
// case. screen must not be null.
engine::Sprite* CardStrip::dragPicture(const CreatureCard& card, engine::Node* screen,
                                       const engine::Point& at) {
    const std::string head = ActPortraits::cardHead(card.getCardData() ? card.getCardData()->m_cardIndex : 0);
    if (head.empty()) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create();
    PopupSupport::showFrame(sprite, head);
    sprite->setPosition(at);
    screen->addChild(sprite, 2);
    return sprite;
}
