/*
 * Shows one kind of row at a time in the list layer. Both setters drop the rows of either kind,
 * load and fill a row per entry, and let placeRows stack them and size the layer. The resulting
 * height goes back through the reference argument. Entries keep their vector order, the first on
 * top.
 */
#include "Client/AvengeScene/AvengeView.h"

#include "Client/AvengeScene/AvengeData.h"
#include "Client/AvengeScene/AvengeInformData.h"
#include "Client/AvengeScene/AvengeInformItem.h"
#include "Client/AvengeScene/AvengeItem.h"

AvengeView* AvengeView::create() {
    return engine::create<AvengeView>();
}

void AvengeView::clearRows() {
    for (const auto& row : m_records) {
        // The vectors still hold references here, so a row stays alive while it is detached; they
        // are emptied afterwards.
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    for (const auto& row : m_informs) {
        if (row->getParent()) row->removeFromParentAndCleanup(true);
    }
    m_records.clear();
    m_informs.clear();
}

template <class Row>
int AvengeView::placeRows(const std::vector<engine::RefPtr<Row>>& rows, float rowHeight, int withoutScrolling,
                          float shortFirstY, float topGap, float extra) {
    const int count = static_cast<int>(rows.size());
    const bool scrolls = count > withoutScrolling;
    // y grows upwards. Five records start at 122 * 5 - 64 = 546 and end at 58, in a height of 614;
    // four start at 424 and also end at 58, in the fixed 492.
    float y = scrolls ? rowHeight * count - topGap : shortFirstY;
    for (const auto& row : rows) {
        row->setPosition(kRowX, y);
        y -= rowHeight;
    }
    const int height = static_cast<int>(scrolls ? rowHeight * count + extra : kShortListHeight);
    setContentSize(engine::Size(getContentSize().width, static_cast<float>(height)));
    return height;
}

void AvengeView::setAvengeView(int& height, const std::vector<std::shared_ptr<AvengeData>>& records) {
    clearRows();
    for (const auto& record : records) {
        AvengeItem* row = AvengeItem::Load();
        // A row that fails to load leaves no gap, since placeRows counts loaded rows and not
        // entries.
        if (!row) continue;
        row->setAvengeItem(record);
        addChild(row);
        m_records.emplace_back(row);
    }
    height = placeRows(m_records, kRecordHeight, kRecordsWithoutScrolling, kRecordsShortFirstY,
                       kRecordsTopGap, kRecordsExtra);
}

void AvengeView::setAvengeInformView(int& height,
                                     const std::vector<std::shared_ptr<AvengeInformData>>& informs) {
    clearRows();
    for (const auto& inform : informs) {
        AvengeInformItem* row = AvengeInformItem::Load();
        if (!row) continue;
        row->setAvengeInformItem(inform);
        addChild(row);
        m_informs.emplace_back(row);
    }
    height = placeRows(m_informs, kInformHeight, kInformsWithoutScrolling, kInformsShortFirstY,
                       kInformsTopGap, kInformsExtra);
}
