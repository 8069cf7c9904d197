#pragma once

#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"

class ActivityItem;

// The content of the activity window's list: one row per shown activity,
// from the top down.
class ActivityView : public engine::Sprite {
public:
    static constexpr float kRowX = 220;
    static constexpr float kRowHeight = 186;
    static constexpr int kRowsWithoutScrolling = 2;
    static constexpr float kShortFirstY = 288;
    static constexpr float kTopGap = 84;
    static constexpr float kShortHeight = 380;
    static constexpr float kExtra = 8;

    static ActivityView* create();

    // Rebuilds the rows from the client logic's activities; height is the
    // list's height, which the container takes.
    void resetActivityView(int& height);
    // Every row and every other child gone.
    void clearUpView();

    const std::vector<engine::RefPtr<ActivityItem>>& getRows() const { return m_rows; }

protected:
    ActivityView() = default;

private:
    std::vector<engine::RefPtr<ActivityItem>> m_rows;
};

// Registered under "ActivityView" by ActivityScene::Load().
class ActivityViewLoader : public engine::NodeLoaderFor<ActivityView, engine::SpriteLoader> {
public:
    static ActivityViewLoader* loader() { return engine::create<ActivityViewLoader>(); }
};
