/*
 * Turns a role's summed gem effects into a column of rows. For each effect the summed amount is
 * held against the levels in the game data, which gives the text, the next threshold and whether
 * any level is reached yet. The rows are then stacked from the top down, and the resulting height
 * goes back to the popup for its scroll view.
 */
#include "Client/EquipmentScene/EquipmentGemEffectView.h"

#include <tinyxml.h>

#include <map>

#include "Battle/Role.h"
#include "Client/EquipmentScene/EquipmentGemEffectSingle.h"
#include "Client/EquipmentScene/GemEffectTotals.h"
#include "Model/GameRes.h"

namespace {

std::string attribute(const TiXmlElement* element, const char* name) {
    const char* value = element->Attribute(name);
    return value ? value : "";
}

}  // namespace

EquipmentGemEffectView* EquipmentGemEffectView::create() {
    return engine::create<EquipmentGemEffectView>();
}

void EquipmentGemEffectView::setEquipmentGemEffectView(int& height, const std::shared_ptr<Role>& role) {
    // The old rows are children as well as entries of m_rows, so they must leave both.
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    for (const auto& [id, total] : role ? GemEffectTotals::of(*role) : std::map<int, int>()) {
        const TiXmlElement* effect = GameRes::resFindGemEffectData(id);
        const TiXmlElement* levels = effect ? effect->FirstChildElement("levels") : nullptr;
        if (!levels) continue;
        std::string name;
        std::string desc;
        int next = 0;
        bool inactive = false;
        // The levels must stand in ascending order of "attr", as the first unmet one ends the
        // search. With levels at 5 and 10, a total of 7 shows level 5's text and next 10, 12 shows
        // level 10's and next 0, and 3 shows level 5's text marked inactive with next 5.
        for (const TiXmlElement* level = levels->FirstChildElement("level"); level;
             level = level->NextSiblingElement("level")) {
            int needed = 0;
            level->QueryIntAttribute("attr", &needed);
            if (total >= needed) {
                name = attribute(level, "name2");
                desc = attribute(level, "intro");
                continue;
            }
            next = needed;
            if (name.empty() && desc.empty()) {
                name = attribute(level, "name2");
                desc = attribute(level, "intro") + GameRes::resGetUIMessage("EquipmentGemEffect1", true);
                inactive = true;
            }
            break;
        }
        EquipmentGemEffectSingle* row = EquipmentGemEffectSingle::Load();
        if (!row) continue;
        row->setEquipmentGemEffectSingle(name, desc, total, next, inactive);
        addChild(row);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Five rows start at 5 x 93 - 82 = 383 and need a height of 478; up to four start at 290 in a
    // fixed 385. A full list of four and any longer one both end with the last row at y 11.
    float y = scrolls ? kRowHeight * rows - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height = static_cast<int>(scrolls ? kRowHeight * rows + kLongListExtra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool EquipmentGemEffectView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void EquipmentGemEffectView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
