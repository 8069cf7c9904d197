/*
 * Shows one page of the ranking as rows stacked from the top, and reuses rows between pages. Rows
 * move from m_rows to m_spare when a page is rebuilt and are taken back from there before new ones
 * are loaded.
 */
#include "Client/ActScene/ActSceneView.h"

#include <utility>

#include "Client/ActScene/ActSceneData.h"
#include "Client/ActScene/ActSceneItem.h"

ActSceneView* ActSceneView::create() {
    return engine::create<ActSceneView>();
}

void ActSceneView::setActSceneView(int& height, int page, const std::vector<ActSceneData>& entries) {
    for (auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
        // The reference moves to the spare list, which keeps the row alive after it has left the
        // layer.
        m_spare.push_back(std::move(row));
    }
    m_rows.clear();
    // With 23 entries, page 3 starts at 20 and shows 20 to 22. Page 0 would start at -10, which
    // the loop's check turns into an empty list.
    const long first = static_cast<long>(kPageRows) * (page - 1);
    for (long i = first; i >= 0 && i < first + kPageRows && i < static_cast<long>(entries.size()); ++i) {
        // A row of an earlier page is filled anew rather than read again
        // from its layout: a page turn stays well under a millisecond.
        engine::RefPtr<ActSceneItem> row;
        if (!m_spare.empty()) {
            row = std::move(m_spare.back());
            m_spare.pop_back();
        } else {
            row = ActSceneItem::Load();
        }
        if (!row) continue;
        // Filled while it has no parent, which is how setActSceneItem knows to use the list
        // background.
        row->setActSceneItem(entries[static_cast<size_t>(i)]);
        addChild(row.get());
        m_rows.push_back(std::move(row));
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Ten rows start at 770 - 40 = 730 and end at 37, in a height of 770; five rows run from 345
    // to 37 in 385.
    float y = scrolls ? kRowPitch * rows - kLongListTopGap : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowPitch;
    }
    height = static_cast<int>(scrolls ? kRowPitch * rows : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool ActSceneView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void ActSceneView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
