/*
 * Rebuilds the list from the item table: old rows go, one row is loaded for each item with at
 * least one material, and then all are placed from the top down. Positions wait until the row
 * count is known, because the first row's height depends on it.
 */
#include "Client/GemScene/GemView.h"

#include <tinyxml.h>

#include "Client/GemScene/GemSingle.h"
#include "Model/GameRes.h"

GemView* GemView::create() {
    return engine::create<GemView>();
}

void GemView::setGemView(int& height) {
    for (const auto& row : m_rows) {
        // The vector still holds the row here, so removing it from the tree cannot destroy it in
        // mid-loop.
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    for (const auto& [id, item] : GameRes::s_itemRes) {
        const TiXmlElement* materials = item ? item->FirstChildElement("materials") : nullptr;
        if (!materials || !materials->FirstChildElement("material")) continue;
        GemSingle* row = GemSingle::Load();
        if (!row) continue;
        int star = 0;
        item->QueryIntAttribute("star", &star);
        const char* icon = item->Attribute("icon");
        const char* name = item->Attribute("name");
        row->setGemSingle(id, icon ? icon : "", star, name ? name : "");
        addChild(row);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Eight rows start at 79 * 8 - 74 = 558 and end at 558 - 7 * 79 = 5, in a height of 633.
    float y = scrolls ? kRowHeight * rows - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height = static_cast<int>(scrolls ? kRowHeight * rows + kLongListExtra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool GemView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void GemView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
