#pragma once

#include <memory>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Layer.h"

class AvengeInformItem;
class AvengeItem;
struct AvengeData;
struct AvengeInformData;

// The content of the records screen's list: the record rows or the inform
// rows, whichever tab shows, from the top of the list down.
class AvengeView : public engine::Layer {
public:
    static constexpr float kRowX = 433;
    static constexpr float kRecordHeight = 122;
    static constexpr int kRecordsWithoutScrolling = 4;
    static constexpr float kRecordsShortFirstY = 424;
    // A longer record list's first row stands this far below n x height.
    static constexpr float kRecordsTopGap = 64;
    static constexpr float kRecordsExtra = 4;
    static constexpr float kInformHeight = 89;
    static constexpr int kInformsWithoutScrolling = 5;
    static constexpr float kInformsShortFirstY = 440;
    static constexpr float kInformsTopGap = 5;
    static constexpr float kInformsExtra = 47;
    static constexpr float kShortListHeight = 492;

    static AvengeView* create();

    // Rebuild the rows (either kind replaces both); height is the list's
    // height, which the container takes.
    void setAvengeView(int& height, const std::vector<std::shared_ptr<AvengeData>>& records);
    void setAvengeInformView(int& height, const std::vector<std::shared_ptr<AvengeInformData>>& informs);

    const std::vector<engine::RefPtr<AvengeItem>>& getRecordRows() const { return m_records; }
    const std::vector<engine::RefPtr<AvengeInformItem>>& getInformRows() const { return m_informs; }

protected:
    AvengeView() = default;

private:
    void clearRows();
    // Places the rows from the top down and takes the list's height.
    template <class Row>
    int placeRows(const std::vector<engine::RefPtr<Row>>& rows, float rowHeight, int withoutScrolling,
                  float shortFirstY, float topGap, float extra);

    std::vector<engine::RefPtr<AvengeItem>> m_records;
    std::vector<engine::RefPtr<AvengeInformItem>> m_informs;
};

// Registered under "AvengeView" by Avenge::Load().
class AvengeViewLoader : public engine::NodeLoaderFor<AvengeView, engine::LayerLoader> {
public:
    static AvengeViewLoader* loader() { return engine::create<AvengeViewLoader>(); }
};
