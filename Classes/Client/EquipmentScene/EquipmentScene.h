#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The equipment screen; it stands in for the screen until the equipment screens
// are built.
class EquipmentScene : public StandInScreen<ClientLogic::Screen::Equipment> {
public:
    static EquipmentScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    EquipmentScene() = default;
};
