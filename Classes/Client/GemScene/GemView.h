/*
 * Declares the list layer and the measures it is laid out with. setGemView does the whole job and
 * may be called again to rebuild the rows.
 */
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

class GemSingle;

// The crafting screen's list: one row per item with a material recipe, in
// ascending item id.
class GemView : public engine::Layer,
                public engine::SelectorResolver,
                public engine::MemberAssigner,
                public engine::NodeLoadedListener {
public:
    static constexpr float kRowHeight = 79;
    static constexpr float kRowX = 137;
    // At six rows both layouts agree: 79 * 6 - 74 = 400 and 79 * 6 + 1 = 475. Change one of these
    // numbers and the others must follow.
    static constexpr int kRowsWithoutScrolling = 6;
    static constexpr float kShortListFirstY = 400;
    static constexpr float kShortListHeight = 475;
    static constexpr float kLongListTopGap = 74;
    static constexpr float kLongListExtra = 1;

    static GemView* create();

    // The height is output only: its old value is not read.
    void setGemView(int& height);

    const std::vector<engine::RefPtr<GemSingle>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    GemView() = default;

private:
    // In display order, top row first.
    std::vector<engine::RefPtr<GemSingle>> m_rows;
};
