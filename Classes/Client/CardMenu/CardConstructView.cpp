/*
 * Builds the list of rows for one rank tab and stacks them from the top down.
 * resetCardConstructView walks the creature table, fills old rows before loading new ones, drops
 * the surplus and then sizes the content; the page applies the height it hands back to the scroll
 * view. m_rows holds the rows in display order until onExit empties it.
 */
#include "Client/CardMenu/CardConstructView.h"

#include <tinyxml.h>

#include "Client/CardMenu/CardConstructItem.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"

namespace {

// The creature table's fragment attributes of a rank tab.
const char* fragmentId(int rankTab) {
    return rankTab == 1 ? "fragment4id" : rankTab == 2 ? "fragment5id" : nullptr;
}

const char* fragmentNum(int rankTab) {
    return rankTab == 1 ? "fragment4num" : rankTab == 2 ? "fragment5num" : nullptr;
}

}  // namespace

CardConstructView* CardConstructView::create() {
    return engine::create<CardConstructView>();
}

void CardConstructView::removeRows() {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
}

// The rows of an earlier build are filled again rather than read anew from
// their layout, which costs most of a rebuild; rows left over go.
void CardConstructView::resetCardConstructView(int& height, int rankTab) {
    const char* idName = fragmentId(rankTab);
    const char* numName = fragmentNum(rankTab);
    size_t used = 0;
    for (const auto& [id, creature] : GameRes::s_creatureRes) {
        // A missing fragment count, or a tab without an attribute name, gives 0 and leaves the
        // creature out.
        const int need = creature && numName ? xml::intOr(creature, numName, 0) : 0;
        if (need == 0) continue;
        CardConstructItem* row = used < m_rows.size() ? m_rows[used].get() : CardConstructItem::Load();
        if (!row) continue;
        row->setCardConstructItem(id, xml::textOr(creature, "pic"), xml::textOr(creature, "m_name"),
                                  xml::intOr(creature, idName, 0), need, rankTab);
        row->setVisible(true);
        if (used == m_rows.size()) {
            addChild(row);
            m_rows.emplace_back(row);
        }
        // Counts filled rows only, so a failed load leaves no gap in m_rows.
        ++used;
    }
    for (size_t extra = used; extra < m_rows.size(); ++extra) {
        if (m_rows[extra]->getParent()) m_rows[extra]->removeFromParentAndCleanup(true);
    }
    m_rows.resize(used);
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // With six rows the first lies at 118 * 6 - 67 = 641 and the last at 51, the content is 725
    // high and the returned height is 701. Up to four rows start at 405, the value for four, so a
    // short list hangs from the top.
    float y = scrolls ? kRowHeight * rows - 67 : 405;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    setContentSize(engine::Size(getContentSize().width, rows < 5 ? 489.0f : kRowHeight * rows + 17));
    height = rows < 5 ? 465 : static_cast<int>(kRowHeight * rows - 7);
}

// Rows go with the content when it leaves the screen.
void CardConstructView::onExit() {
    removeRows();
    engine::Layer::onExit();
}

bool CardConstructView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void CardConstructView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
