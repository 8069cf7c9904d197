#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The PvP screen; it stands in for the screen until the PvP screens are
// built.
class PvPScene : public engine::Layer {
public:
    static PvPScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    PvPScene() = default;
};
