/*
 * Declares the content layer of the friend list, which owns its rows and sets its own height from
 * their number. The popup passes in the candidates and gets the height back to size the scroll
 * view around this layer.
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

class ActSceneFriendData;
class ActSceneFriendSingle;

// The content of the backup picker's list: one row per candidate.
class ActSceneFriendView : public engine::Layer,
                           public engine::SelectorResolver,
                           public engine::MemberAssigner,
                           public engine::NodeLoadedListener {
public:
    static constexpr float kRowX = 256;
    // Distance from one row's position to the next, downwards.
    static constexpr float kRowPitch = 160;
    // Up to this many rows use the fixed short layout; a fourth switches to the computed one.
    static constexpr int kRowsWithoutScrolling = 3;
    // Equals three pitches, so a full short list ends at y 160, just as a long one does. With
    // fewer rows the first still stands here and the space below stays empty.
    static constexpr float kShortListFirstY = 480;
    static constexpr float kShortListHeight = 560;
    // Added above the rows' pitches: four rows give 640 + 80 = 720.
    static constexpr float kLongListExtra = 80;

    static ActSceneFriendView* create();

    // Rebuilds the rows; height is the list's height.
    void setActSceneFriendView(int& height, const std::vector<ActSceneFriendData>& candidates);

    const std::vector<engine::RefPtr<ActSceneFriendSingle>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

protected:
    ActSceneFriendView() = default;

private:
    // Holds a reference to each row besides the layer's own child list, in candidate order from
    // top to bottom.
    std::vector<engine::RefPtr<ActSceneFriendSingle>> m_rows;
};

class ActSceneFriendViewLoader : public engine::NodeLoaderFor<ActSceneFriendView, engine::LayerLoader> {
public:
    static ActSceneFriendViewLoader* loader() { return engine::create<ActSceneFriendViewLoader>(); }
};
