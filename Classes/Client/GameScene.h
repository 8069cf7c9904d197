#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The developer menu; it stands in for the menu until the developer test
// scenes are built. A hot-seat battle returns to it.
class GameScene : public engine::Layer {
public:
    static GameScene* node();
    static engine::Scene* scene();

protected:
    GameScene() = default;
};
