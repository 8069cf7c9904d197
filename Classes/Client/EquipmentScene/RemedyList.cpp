/*
 * Collects missing materials, totals their prices as the answers arrive and decides whether the
 * purchase can be offered. start() empties the list and numbers it anew, add() enters materials
 * and price() adds each one's cost. The totals are whole only once complete() is true, so check()
 * and confirmation() belong after that.
 */
#include "Client/EquipmentScene/RemedyList.h"

#include <tinyxml.h>

#include "Client/WebAnswer.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"

int RemedyList::start() {
    m_entries.clear();
    m_diamonds = 0;
    m_gold = 0;
    return ++m_number;
}

void RemedyList::add(int productId, int missing, int itemIndex) {
    if (productId == 0 || missing <= 0) return;
    m_entries[productId] = Entry{missing, itemIndex, false};
}

bool RemedyList::price(int list, const TiXmlElement* table) {
    // The number rejects an answer meant for an earlier list; the priced flag below keeps a
    // repeated answer from being added twice.
    if (list != m_number || !table) return false;
    auto entry = m_entries.find(WebAnswer::childInt(table, "productId"));
    if (entry == m_entries.end() || entry->second.priced) return false;
    const int diamonds = WebAnswer::childInt(table, "diamendPrice");
    const int gold = m_withGold ? WebAnswer::childInt(table, "goldPrice") : 0;
    if (diamonds < 0 || gold < 0) return false;
    // Widened before multiplying, so a high price times the missing count does not overflow int.
    m_diamonds += static_cast<std::int64_t>(diamonds) * entry->second.missing;
    m_gold += static_cast<std::int64_t>(gold) * entry->second.missing;
    entry->second.priced = true;
    return true;
}

bool RemedyList::complete() const {
    if (m_entries.empty()) return false;
    for (const auto& entry : m_entries) {
        if (!entry.second.priced) return false;
    }
    return true;
}

RemedyList::Check RemedyList::check(const ItemManager& bag, int freePlaces, std::int64_t heldDiamonds) const {
    int placesNeeded = 0;
    for (const auto& entry : m_entries) {
        // A material already in the bag needs no new place: with three entries and one held, two
        // free places suffice.
        if (bag.findItemNum(entry.second.itemIndex) == 0) ++placesNeeded;
    }
    if (freePlaces < placesNeeded) return Check::NoBagPlaces;
    if (m_diamonds > heldDiamonds) return Check::TooFewDiamonds;
    if (m_diamonds == 0) return Check::NothingToBuy;
    return Check::Confirm;
}

std::string RemedyList::confirmation() const {
    return GameRes::resGetUIMessage("MaterialRemedy3", true) + std::to_string(m_diamonds) +
           GameRes::resGetUIMessage("MaterialRemedy5", true) +
           GameRes::resGetUIMessage("MaterialRemedy6", true);
}
