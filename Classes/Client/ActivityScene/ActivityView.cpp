/*
 * Builds the activity list's rows afresh from the client logic and hands the resulting height back
 * to the caller. m_rows keeps a reference to each row beside the parent link, so both have to be
 * dropped together.
 */
#include "Client/ActivityScene/ActivityView.h"

#include "Client/ActivityScene/ActivityItem.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/ClientLogic.h"

ActivityView* ActivityView::create() {
    return engine::create<ActivityView>();
}

void ActivityView::resetActivityView(int& height) {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    std::shared_ptr<ClientLogic> logic = DC();
    const std::shared_ptr<ActivityManager> activities = logic ? logic->getActivityManager() : nullptr;
    if (activities) {
        for (const auto& [id, activity] : activities->getActivitys()) {
            if (!activities->isShown(*activity)) continue;
            ActivityItem* row = ActivityItem::Load();
            if (!row) continue;
            row->setActivity(activity);
            addChild(row);
            m_rows.emplace_back(row);
        }
    }
    const int count = static_cast<int>(m_rows.size());
    // Three rows start at 186 x 3 - 84 = 474 and the last lands at 102, with a height of 566; one
    // or two rows start at 288 in a fixed height of 380.
    float y = count > kRowsWithoutScrolling ? kRowHeight * count - kTopGap : kShortFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowHeight;
    }
    height = static_cast<int>(count <= kRowsWithoutScrolling ? kShortHeight : kRowHeight * count + kExtra);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

void ActivityView::clearUpView() {
    m_rows.clear();
    removeAllChildrenWithCleanup(true);
}
