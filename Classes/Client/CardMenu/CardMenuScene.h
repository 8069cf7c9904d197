#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The card menu; it stands in for the screen until the card management
// screens are built.
class CardMenuScene : public engine::Layer {
public:
    static CardMenuScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    CardMenuScene() = default;
};
