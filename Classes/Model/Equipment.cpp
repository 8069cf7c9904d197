/*
 * Turns a worn piece into a bonus on its role and manages its gem slots. The bonus is not stored:
 * putting on and taking off both compute it from the current level, power and base stat, so
 * upgrade and smithing take the old bonus off before changing a value and put the new one on
 * after. Slots are numbered from 1 but stored from 0.
 */
#include "Model/Equipment.h"

#include <tinyxml.h>

#include <string>

#include "Battle/Role.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/InputStream.h"
#include "Model/Item.h"
#include "Model/OutputStream.h"
#include "Model/XmlRead.h"

int Equipment::getDelta(const Role* role) const {
    int base = 0;
    switch (m_part) {
        case 0:
            base = role->m_ad;
            break;
        case 1:
            base = role->m_baseHp;
            break;
        case 2:
            base = role->m_ap;
            break;
        default:
            return 0;
    }
    // Power 1 at level 1 gives 0. Power 2 at level 6 gives 1 + 0.5 = 1.5, so a base of 100 yields
    // 150.
    float factor = (static_cast<float>(m_power) - 1) + (static_cast<float>(m_level) - 1) * 10.0f / 100.0f;
    return truncated(static_cast<float>(base) * factor);
}

void Equipment::addBonus(Role* role, int amount) const {
    // Indexed by m_part, so callers must first rule out values outside 0 to 2.
    static const char* const s_keys[] = {"m_attackAdd", "m_maxHpAdd", "m_apAdd"};
    role->addProperty(s_keys[m_part], std::to_string(amount));
}

void Equipment::onEquip(Role* role) const {
    if (!role || m_part < 0 || m_part > 2) return;
    addBonus(role, getDelta(role));
    if (m_part == 1) role->recover(-1);
}

void Equipment::onUnEquip(Role* role) const {
    if (!role || m_part < 0 || m_part > 2) return;
    // Negated as a double because -INT_MIN does not fit an int; truncated then keeps the result at
    // INT_MAX.
    addBonus(role, truncated(-static_cast<double>(getDelta(role))));
}

void Equipment::upgrade(Role* role, int level) {
    onUnEquip(role);
    m_level = level;
    onEquip(role);
}

void Equipment::smithing(Role* role, int power) {
    onUnEquip(role);
    m_power = power;
    onEquip(role);
}

bool Equipment::calcGemsUnlock(int glory) {
    int open = 1;
    const TiXmlElement* table = DataTables::get().glory();
    for (auto* entry = table ? table->FirstChildElement() : nullptr; entry;
         entry = entry->NextSiblingElement()) {
        // Entries must rise in gloryPoint, as the first one out of reach ends the search; a later
        // entry's nValue replaces an earlier one's.
        if (xml::intOr(entry, "gloryPoint", 0) > glory) break;
        const TiXmlElement* effect = entry->FirstChildElement("Effect");
        const TiXmlElement* action = effect ? effect->FirstChildElement() : nullptr;
        if (action && action->ValueStr() == "SetGemSlot") xml::readInt(action, "nValue", open);
    }
    // With open at 3, slots 1 to 3 unlock and 4 to 6 lock; without a table just slot 1 is open.
    for (int slot = 1; slot <= s_gemSlots; ++slot) m_locks[slot - 1] = slot - 1 >= open;
    return m_locks[s_gemSlots - 1];
}

void Equipment::extractGem(int slot) {
    if (validSlot(slot)) m_gems[slot - 1].reset();
}

void Equipment::insertGem(const std::shared_ptr<Item>& item, int slot) {
    if (item && validSlot(slot)) m_gems[slot - 1] = item;
}

std::shared_ptr<Item> Equipment::getGem(int slot) const {
    return validSlot(slot) ? m_gems[slot - 1] : nullptr;
}

bool Equipment::isLocked(int slot) const {
    return validSlot(slot) && m_locks[slot - 1];
}

bool Equipment::import(const TiXmlElement* element) {
    if (!element) return false;
    xml::readInt(element, "part", m_part);
    xml::readInt(element, "level", m_level);
    xml::readInt(element, "power", m_power);
    const TiXmlElement* gems = element->FirstChildElement("gems");
    for (auto* gem = gems ? gems->FirstChildElement("gem") : nullptr; gem;
         gem = gem->NextSiblingElement("gem")) {
        // A gem without a slot number gets -1 and is skipped.
        int slot = xml::intOr(gem, "slot", -1);
        if (!validSlot(slot)) continue;
        // With several Item elements the last one stays in the slot.
        for (auto* data = gem->FirstChildElement("Item"); data; data = data->NextSiblingElement("Item")) {
            auto item = std::make_shared<Item>();
            item->fillData(data);
            m_gems[slot - 1] = item;
        }
    }
    return true;
}

void Equipment::writeTo(OutputStream& out) const {
    // The locks are not written, so a reader has to call calcGemsUnlock to set them from the
    // glory.
    out << m_part << m_level << m_power;
    for (const auto& gem : m_gems) out << gem;
}

void Equipment::readFrom(InputStream& in) {
    in >> m_part >> m_level >> m_power;
    for (auto& gem : m_gems) {
        gem.reset();
        in >> gem;
    }
}
