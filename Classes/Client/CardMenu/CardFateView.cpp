/*
 * Turns the role's saved deck into a column of fate rows. It first collects the fate lines of each
 * distinct creature, then fills one row for each, reusing old rows before reading new ones.
 * Positions are set in a last pass, because y grows upwards and the first row can only be placed
 * once the total height is known.
 */
#include "Client/CardMenu/CardFateView.h"

#include <map>
#include <vector>

#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"

namespace {

// Needs a record that is not null. A missing name or description stays empty, and a condition
// without a readable cardIndex is left out, while its line is still listed.
std::list<CardFateData> fateLinesOf(const TiXmlElement* record) {
    std::list<CardFateData> lines;
    const TiXmlElement* list = record->FirstChildElement("lines");
    for (const TiXmlElement* line = list ? list->FirstChildElement("line") : nullptr; line;
         line = line->NextSiblingElement("line")) {
        CardFateData data;
        if (const char* name = line->Attribute("name")) data.m_name = name;
        if (const char* desc = line->Attribute("desc")) data.m_desc = desc;
        const TiXmlElement* conditions = line->FirstChildElement("conditions");
        for (const TiXmlElement* condition = conditions ? conditions->FirstChildElement("condition")
                                                        : nullptr;
             condition; condition = condition->NextSiblingElement("condition")) {
            int id = 0;
            if (condition->QueryIntAttribute("cardIndex", &id) == TIXML_SUCCESS)
                data.m_creatureIds.push_back(id);
        }
        lines.push_back(std::move(data));
    }
    return lines;
}

}  // namespace

CardFateView* CardFateView::create() {
    return engine::create<CardFateView>();
}

// Two lines give 171 * 2 + 50 = 392.
int CardFateView::rowHeight(int lines) {
    return static_cast<int>(CardFateTriple::kLineHeight) * lines + static_cast<int>(kRowExtra);
}

// The three cases are the rowHeight of three, two and one lines, and each offset is the height
// less 109. They are written out as numbers, so they have to follow any change of kLineHeight or
// kRowExtra.
int CardFateView::rowOffset(int height) {
    switch (height) {
        case 563:
            return 454;
        case 392:
            return 283;
        case 221:
            return 112;
        default:
            return 0;
    }
}

void CardFateView::setCardFateView(int& height) {
    // Rows read before are filled again: reading a layout costs far more
    // than filling one.
    std::vector<engine::RefPtr<CardFateTriple>> spare(m_rows.begin(), m_rows.end());
    for (const engine::RefPtr<CardFateTriple>& row : m_rows) row->removeFromParent();
    m_rows.clear();

    // The map yields the creature-id order of the rows, and the count check below gives a creature
    // in two slots a single row.
    std::map<int, std::list<CardFateData>> collected;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (role) {
        int entries = static_cast<int>(role->m_deck.size());
        for (int slot = 0; slot < entries; ++slot) {
            auto found = role->m_deck.find(slot);
            if (found == role->m_deck.end() || !found->second) continue;
            int creatureId = found->second->m_cardIndex;
            if (collected.count(creatureId)) continue;
            const TiXmlElement* record = GameRes::resFindFateEffect(creatureId);
            if (!record || !record->FirstChildElement("lines")) continue;
            collected[creatureId] = fateLinesOf(record);
        }
    }

    std::list<std::pair<CardFateTriple*, int>> placed;
    int total = 0;
    size_t reused = 0;
    for (const auto& entry : collected) {
        CardFateTriple* row = reused < spare.size() ? spare[reused++].get() : CardFateTriple::Load();
        if (!row) continue;
        // Added before it is filled, so that the lines inside can reach the team page through the
        // row.
        addChild(row);
        m_rows.emplace_back(row);
        row->setCardFateTriple(entry.first, entry.second);
        int rowSize = rowHeight(static_cast<int>(entry.second.size()));
        placed.emplace_back(row, rowSize);
        total += rowSize;
    }
    // Downwards in id order: each row sits above the rows after it.
    int below = total;
    // For rows of 221 and 392 the total is 613: the first lands at 392 + 112 = 504, the second at
    // 0 + 283 = 283.
    for (const auto& [row, rowSize] : placed) {
        below -= rowSize;
        row->setPosition(kRowX, static_cast<float>(below + rowOffset(rowSize)));
    }
    // The caller's starting value is kept and becomes part of the content height.
    height += total;
    // The view is its scroll view's container: without rows the list keeps
    // the size it had.
    if (height != 0) setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}
