#pragma once

#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class SpirePreData;
class SpirePreItem;

// The content of the spire's rankings list: one page of ten rows.
class SpirePreView : public engine::Layer,
                     public engine::SelectorResolver,
                     public engine::MemberAssigner,
                     public engine::NodeLoadedListener {
public:
    static constexpr int kPageRows = 10;
    static constexpr float kRowX = 183;
    static constexpr float kRowPitch = 79;
    static constexpr int kRowsWithoutScrolling = 6;
    static constexpr float kShortListFirstY = 437;
    static constexpr float kShortListHeight = 480;
    // A longer list's first row stands this far below its n x pitch.
    static constexpr float kLongListTopGap = 37;
    static constexpr float kLongListExtra = 6;

    static SpirePreView* create();

    // Rebuilds the rows of the page (1-based) of the list of that type;
    // height is the list's height.
    void setSpirePreView(int& height, int type, int page, const std::vector<SpirePreData>& list);

    const std::vector<engine::RefPtr<SpirePreItem>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    SpirePreView() = default;

private:
    std::vector<engine::RefPtr<SpirePreItem>> m_rows;
};

class SpirePreViewLoader : public engine::NodeLoaderFor<SpirePreView, engine::LayerLoader> {
public:
    static SpirePreViewLoader* loader() { return engine::create<SpirePreViewLoader>(); }
};
