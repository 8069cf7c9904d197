#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The loot screen; it stands in for the screen until the cultivation
// screens are built.
class LootScene : public engine::Layer {
public:
    static LootScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    LootScene() = default;
};
