/*
 * Builds the rows of the friend list and stacks them downwards from the top. It drops the old
 * rows, loads and fills one per candidate, then places them and reports the height to the popup.
 */
#include "Client/ActScene/ActSceneFriendView.h"

#include "Client/ActScene/ActSceneFriendData.h"
#include "Client/ActScene/ActSceneFriendSingle.h"

ActSceneFriendView* ActSceneFriendView::create() {
    return engine::create<ActSceneFriendView>();
}

void ActSceneFriendView::setActSceneFriendView(int& height,
                                               const std::vector<ActSceneFriendData>& candidates) {
    for (const auto& row : m_rows) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_rows.clear();
    for (const ActSceneFriendData& candidate : candidates) {
        ActSceneFriendSingle* row = ActSceneFriendSingle::Load();
        // A row that fails to load leaves no gap, because positions and height follow from m_rows,
        // not from the candidates.
        if (!row) continue;
        addChild(row);
        row->setActSceneFriendSingle(candidate);
        m_rows.emplace_back(row);
    }
    const int rows = static_cast<int>(m_rows.size());
    const bool scrolls = rows > kRowsWithoutScrolling;
    // Five rows start at 160 x 5 = 800 and end at 160, with a height of 880; three rows stand at
    // 480, 320 and 160 in a height of 560.
    float y = scrolls ? kRowPitch * rows : kShortListFirstY;
    for (const auto& row : m_rows) {
        row->setPosition(kRowX, y);
        y -= kRowPitch;
    }
    height = static_cast<int>(scrolls ? kRowPitch * rows + kLongListExtra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
}

bool ActSceneFriendView::assignMember(engine::Ref*, const std::string&, engine::Node*) {
    return false;
}

void ActSceneFriendView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}
