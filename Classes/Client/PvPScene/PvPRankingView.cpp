/*
 * Lays out one row per entry and reuses row nodes between rebuilds. A rebuild first moves the
 * shown rows to the spare pool, then takes rows from that pool before loading new ones, and
 * finally places them top down and reports the list's height.
 */
#include "Client/PvPScene/PvPRankingView.h"

#include "Client/PvPScene/PvPRankingItem.h"

PvPRankingView* PvPRankingView::create() {
    return engine::create<PvPRankingView>();
}

void PvPRankingView::setPvPRankingView(int& height, int list, const std::vector<PvPItemData>& entries) {
    for (auto& row : m_rows) {
        // The reference in m_rows keeps the row alive after its parent lets go of it.
        if (row->getParent()) row->removeFromParentAndCleanup(true);
        m_spare.push_back(std::move(row));
    }
    m_rows.clear();
    m_rows.reserve(entries.size());
    for (const PvPItemData& entry : entries) {
        engine::RefPtr<PvPRankingItem> row = takeRow();
        if (!row) continue;
        row->setPvPRankingItem(list, entry);
        addChild(row.get());
        m_rows.push_back(std::move(row));
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Six rows start at 91 * 6 - 45 = 501 and the last stands at 46; five rows start at 410 and
    // also end at 46.
    float y = scrolls ? kRowHeight * static_cast<float>(rows) - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height = static_cast<int>(scrolls ? kRowHeight * static_cast<float>(rows) : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

engine::RefPtr<PvPRankingItem> PvPRankingView::takeRow() {
    if (m_spare.empty()) return engine::RefPtr<PvPRankingItem>(PvPRankingItem::Load());
    engine::RefPtr<PvPRankingItem> row = std::move(m_spare.back());
    m_spare.pop_back();
    row->restoreLayout();
    return row;
}

bool PvPRankingView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void PvPRankingView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
