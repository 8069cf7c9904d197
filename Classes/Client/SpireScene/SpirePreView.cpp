/*
 * Lays out one page of spire rankings as a column of rows and reports the height that column
 * takes.
 */
#include "Client/SpireScene/SpirePreView.h"

#include "Client/SpireScene/SpirePreData.h"
#include "Client/SpireScene/SpirePreItem.h"

SpirePreView* SpirePreView::create() {
    return engine::create<SpirePreView>();
}

void SpirePreView::setSpirePreView(int& height, int type, int page, const std::vector<SpirePreData>& list) {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    // Page 1 starts at index 0, page 2 at 10. A page below 1 gives a negative start, which ends
    // the loop at once and leaves the view empty.
    const long first = static_cast<long>(kPageRows) * (page - 1);
    for (long i = first; i >= 0 && i < first + kPageRows && i < static_cast<long>(list.size()); ++i) {
        SpirePreItem* row = SpirePreItem::Load();
        if (!row) continue;
        row->setSpirePreItem(type, list[static_cast<size_t>(i)]);
        addChild(row);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Rows are placed from the top down: ten rows start at 79 * 10 - 37 = 753 in a height of 796,
    // six or fewer at 437 in 480.
    float y = scrolls ? kRowPitch * rows - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowPitch;
    }
    height = static_cast<int>(scrolls ? kRowPitch * rows + kLongListExtra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool SpirePreView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void SpirePreView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
