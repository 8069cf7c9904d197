#pragma once

#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"

// The developers' walk map: a test picture on which every tap steps the
// scene server's walk map forward. While it is up it takes every touch
// first.
class MapScene : public engine::Layer {
public:
    static constexpr const char* kPicture = "scene/scene_test.png";
    // Below every other priority of the touch dispatcher.
    static constexpr int kTouchPriority = -2147483647 - 1;

    static engine::Scene* scene();
    static MapScene* node();

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

protected:
    MapScene() = default;
};
