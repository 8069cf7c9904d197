#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The equipment screen; it stands in for the screen until the equipment
// screens are built.
class EquipmentScene : public engine::Layer {
public:
    static EquipmentScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    EquipmentScene() = default;
};
