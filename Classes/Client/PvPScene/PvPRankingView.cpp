#include "Client/PvPScene/PvPRankingView.h"

#include "Client/PvPScene/PvPRankingItem.h"

PvPRankingView* PvPRankingView::create() {
    return engine::create<PvPRankingView>();
}

void PvPRankingView::setPvPRankingView(int& height, int list, const std::vector<PvPItemData>& entries) {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (const PvPItemData& entry : entries) {
        PvPRankingItem* row = PvPRankingItem::Load();
        if (!row) continue;
        row->setPvPRankingItem(list, entry);
        addChild(row);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    float y = scrolls ? kRowHeight * static_cast<float>(rows) - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height = static_cast<int>(scrolls ? kRowHeight * static_cast<float>(rows) : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool PvPRankingView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void PvPRankingView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
