#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The PvP records screen; it stands in for the screen until the PvP screens
// are built.
class Avenge : public StandInScreen<ClientLogic::Screen::Revenge> {
public:
    static Avenge* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    Avenge() = default;
};
