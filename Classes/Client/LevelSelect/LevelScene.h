#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The pre-battle level screen; it stands in for the screen until the PvE
// screens are built.
class LevelScene : public engine::Layer {
public:
    static LevelScene* create();
    static engine::Scene* scene();

protected:
    LevelScene() = default;
};
