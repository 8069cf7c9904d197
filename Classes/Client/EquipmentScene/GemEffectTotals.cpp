/*
 * Adds up the effects of the gems socketed in a hero's equipment and looks up an effect's name and
 * next level in the game data. The sums and the GUID search walk the same parts and sockets,
 * passing over parts without a piece and sockets without a gem. Nothing is kept between calls, so
 * each result reflects the hero at that moment.
 */
#include "Client/EquipmentScene/GemEffectTotals.h"

#include <tinyxml.h>

#include "Battle/Role.h"
#include "Model/Arithmetic.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"

std::map<int, int> GemEffectTotals::of(const Role& role) {
    std::map<int, int> totals;
    for (int part = 0; part < kParts; ++part) {
        auto piece = role.m_equipment.find(part);
        if (piece == role.m_equipment.end() || !piece->second) continue;
        for (int slot = 1; slot <= Equipment::s_gemSlots; ++slot) {
            std::shared_ptr<Item> gem = piece->second->getGem(slot);
            if (!gem) continue;
            // An effect met for the first time starts at 0, so gems giving 5 and 7 sum to 12.
            for (const auto& [id, amount] : gem->m_gemEffects) totals[id] = saturatedAdd(totals[id], amount);
        }
    }
    return totals;
}

std::shared_ptr<Item> GemEffectTotals::socketedGem(const Role& role, const std::string& guid) {
    if (guid.empty()) return nullptr;
    std::shared_ptr<Item> found;
    for (int part = 0; part < kParts; ++part) {
        auto piece = role.m_equipment.find(part);
        if (piece == role.m_equipment.end() || !piece->second) continue;
        for (int slot = 1; slot <= Equipment::s_gemSlots; ++slot) {
            std::shared_ptr<Item> gem = piece->second->getGem(slot);
            if (gem && gem->m_GUID == guid) found = gem;
        }
    }
    return found;
}

int GemEffectTotals::nextThreshold(int effectId, int value) {
    const TiXmlElement* effect = GameRes::resFindGemEffectData(effectId);
    const TiXmlElement* levels = effect ? effect->FirstChildElement("levels") : nullptr;
    for (const TiXmlElement* level = levels ? levels->FirstChildElement("level") : nullptr; level;
         level = level->NextSiblingElement("level")) {
        int attr = 0;
        level->QueryIntAttribute("attr", &attr);
        // Levels are read in data order, so they need to ascend: with 10, 20 and 30, a value of 20
        // gives 30.
        if (attr > value) return attr;
    }
    return 0;
}

std::string GemEffectTotals::name(int effectId) {
    const TiXmlElement* effect = GameRes::resFindGemEffectData(effectId);
    const char* text = effect ? effect->Attribute("name") : nullptr;
    return text ? text : "";
}
