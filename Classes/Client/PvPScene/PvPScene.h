#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The PvP screen; it stands in for the screen until the PvP screens are built.
class PvPScene : public StandInScreen<ClientLogic::Screen::Duel> {
public:
    static PvPScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    PvPScene() = default;
};
