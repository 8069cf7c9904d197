#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The spire entry screen; it stands in for the screen until the spire
// screens are built.
class SpirePreScene : public engine::Layer {
public:
    static SpirePreScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    SpirePreScene() = default;
};
