#pragma once

#include <string>
#include <vector>

#include "Client/PvPScene/PvPItemData.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class PvPRankingItem;

// The content of the PvP ranking screen's scroll view: one row per entry
// of the list shown, top down. Rows taken off at a rebuild are kept and
// filled again by the next one, so a switch between long lists does not
// read the row layout hundreds of times.
class PvPRankingView : public engine::Layer,
                       public engine::SelectorResolver,
                       public engine::MemberAssigner,
                       public engine::NodeLoadedListener {
public:
    static constexpr float kRowHeight = 91;
    static constexpr float kRowX = 292;
    static constexpr int kRowsWithoutScrolling = 5;
    static constexpr float kShortListFirstY = 410;
    static constexpr float kShortListHeight = 455;
    // A longer list's first row stands this far below its n x row height.
    static constexpr float kLongListTopGap = 45;

    static PvPRankingView* create();

    // Rebuilds the rows of list 1 or 2 from the entries; height is the
    // list's height.
    void setPvPRankingView(int& height, int list, const std::vector<PvPItemData>& entries);

    const std::vector<engine::RefPtr<PvPRankingItem>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    PvPRankingView() = default;

private:
    // A laid-out row: a spare one put back as laid out, else a new one.
    engine::RefPtr<PvPRankingItem> takeRow();

    std::vector<engine::RefPtr<PvPRankingItem>> m_rows;
    std::vector<engine::RefPtr<PvPRankingItem>> m_spare;
};

class PvPRankingViewLoader : public engine::NodeLoaderFor<PvPRankingView, engine::LayerLoader> {
public:
    static PvPRankingViewLoader* loader() { return engine::create<PvPRankingViewLoader>(); }
};
