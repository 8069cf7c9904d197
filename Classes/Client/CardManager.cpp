/*
 * Keeps the player's cards in display order, answers questions about them and builds their
 * widgets. A card is recognised by its slot: the list, the deck, the fate cards and the
 * cultivation list are all compared by it. For a widget, creatureFor first makes a creature from
 * the table data and the card's own values, which is then handed to a SmallHead or a CreatureCard.
 * Adding a card sorts the list again through arrangeCards.
 */
#include "Client/CardManager.h"

#include <algorithm>

#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "Model/RandomCardData.h"

namespace {

constexpr int kTopStar = 5;

// Stars 5 down to 1 make groups 0 to 4; every other star group 5.
int starGroup(int star) {
    // Star 5 gives 0, star 3 gives 2 and star 1 gives 4, while 0 or 7 gives 5.
    return star >= 1 && star <= kTopStar ? kTopStar - star : kTopStar;
}

// Compares slots rather than pointers, so another object for the same card also counts. Empty deck
// entries are skipped.
bool deckHoldsSlot(const Role& role, int slot) {
    return std::any_of(role.m_deck.begin(), role.m_deck.end(),
                       [slot](const auto& entry) { return entry.second && entry.second->m_slot == slot; });
}

}  // namespace

// Null is turned away here because the searches and the sort use each entry without a check.
void CardManager::AddLocalCard(const std::shared_ptr<CardData>& card) {
    if (!card) return;
    m_cards.push_back(card);
    arrangeCards();
}

// Takes the first card with that slot out of the list. Erasing keeps the order of the rest, so no
// new sort is needed; an unknown slot changes nothing.
void CardManager::MoveLocalCard(int slot) {
    auto found = std::find_if(m_cards.begin(), m_cards.end(),
                              [slot](const std::shared_ptr<CardData>& card) { return card->m_slot == slot; });
    if (found != m_cards.end()) m_cards.erase(found);
}

std::shared_ptr<CardData> CardManager::FindLocalCard(int slot) const {
    for (const auto& card : m_cards) {
        if (card->m_slot == slot) return card;
    }
    return nullptr;
}

// Finds the first card of that index with exactly that star. Excluded slots let a caller collect
// several copies: with copies in slots 4 and 9 and 4 excluded, it returns the one in slot 9.
std::shared_ptr<CardData> CardManager::FindLocalCard2(int cardId, int star,
                                                      const std::list<int>* excluded) const {
    for (const auto& card : m_cards) {
        if (card->m_cardIndex != cardId || card->m_star != star) continue;
        if (excluded && std::find(excluded->begin(), excluded->end(), card->m_slot) != excluded->end())
            continue;
        return card;
    }
    return nullptr;
}

// Each call builds a new object from the table, so changing it does not affect later calls. An id
// without data gives null.
std::shared_ptr<RandomCardData> CardManager::FindRandomCardData(int id) {
    const TiXmlElement* data = GameRes::resFindRandomCardData(id);
    if (!data) return nullptr;
    auto offer = std::make_shared<RandomCardData>();
    offer->import(data);
    return offer;
}

bool CardManager::IsCardBeEquiped(const std::shared_ptr<Role>& role, const std::shared_ptr<CardData>& card) {
    return role && card && deckHoldsSlot(*role, card->m_slot);
}

// A null widget gives false, and a widget without card data is caught by the other overload.
bool CardManager::IsCardBeEquiped(const std::shared_ptr<Role>& role, const CreatureCard* widget) {
    return widget && IsCardBeEquiped(role, widget->getCardData());
}

// Without client logic no card counts as cultivating.
bool CardManager::isCardCultivating(int slot) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return false;
    const std::vector<int>& slots = logic->getCultivateSlots();
    return std::find(slots.begin(), slots.end(), slot) != slots.end();
}

// Looks at the local player's role, not the current battle role, and gives false when there is
// none.
bool CardManager::isCardOnFate(int slot) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return false;
    return std::any_of(role->m_fateCards.begin(), role->m_fateCards.end(),
                       [slot](const auto& entry) { return entry.second && entry.second->m_slot == slot; });
}

// Star 2 gives 2, star 3 gives 4 and star 4 gives 5; other values give 1.
int CardManager::GetLeaderShipByRank(int star) {
    switch (star) {
        case 2:
            return 2;
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return 1;
    }
}

// The table is imported first, so that the card's level, star and other values overwrite what it
// set. Returns null when the table has no such creature.
std::shared_ptr<Creature> CardManager::creatureFor(const CardData& card) {
    const TiXmlElement* data = GameRes::resFindCreatureData(card.m_cardIndex);
    if (!data) return nullptr;
    auto creature = std::make_shared<Creature>();
    creature->import(data);
    creature->m_level = card.m_level;
    creature->m_summonLevel = card.m_level;
    creature->m_star = card.m_star;
    creature->m_semiPentacle = card.m_semiPentacle;
    creature->m_stamina = card.m_stamina;
    creature->m_awake = card.m_awake;
    creature->m_gbAttend = card.m_gbAttend;
    // Comes after the level and star are set, because the maximum depends on them.
    creature->recover(-1);
    return creature;
}

SmallHead* CardManager::CreateSmallHeadByData(const std::shared_ptr<CardData>& card, bool flip) {
    std::shared_ptr<Creature> creature = card ? creatureFor(*card) : nullptr;
    if (!creature) return nullptr;
    // The creature's rank is the lowest star allowed. A card of star 1 for a creature of rank 3
    // becomes star 3, and this is written to the caller's card too, not just to the creature.
    if (card->m_star < creature->m_rank) {
        creature->m_star = creature->m_rank;
        card->m_star = creature->m_rank;
        // The star raises the maximum.
        creature->recover(-1);
    }
    SmallHead* head = SmallHead::Load();
    if (head) head->InitHead(creature, card->m_slot, flip, false);
    return head;
}

// Unlike CreateSmallHeadByData, this leaves the card's star as it is.
CreatureCard* CardManager::CreateCreCardByData(const std::shared_ptr<CardData>& card, bool mirrored,
                                               bool showStats) {
    std::shared_ptr<Creature> creature = card ? creatureFor(*card) : nullptr;
    if (!creature) return nullptr;
    CreatureCard* widget = CreatureCard::Load();
    if (!widget) return nullptr;
    widget->initCreature(creature, nullptr, mirrored);
    // Lets the widget form of IsCardBeEquiped find the card's slot later.
    widget->setCardData(card);
    widget->updatePentacle();
    widget->updateRare();
    if (showStats) {
        widget->updateStamina();
        widget->updateForce();
    }
    return widget;
}

void CardManager::arrangeCards() {
    // Up to and including this tutorial step the cards stay in the order in which they were added.
    if (Tutorial::getTutorialStep() <= kLastUnsortedStep) return;
    // Higher stars come first, and within a star the lower card index. Star 3 index 20, star 5
    // index 40 and star 3 index 10 become 40, 10, 20. The stable sort keeps equal cards in their
    // earlier order.
    std::stable_sort(m_cards.begin(), m_cards.end(),
                     [](const std::shared_ptr<CardData>& a, const std::shared_ptr<CardData>& b) {
                         int groupA = starGroup(a->m_star);
                         int groupB = starGroup(b->m_star);
                         if (groupA != groupB) return groupA < groupB;
                         // The group of other stars keeps arrival order.
                         return groupA != kTopStar && a->m_cardIndex < b->m_cardIndex;
                     });
}
