#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The spire entry screen; it stands in for the screen until the PvE screens
// are built.
class SpirePreScene : public StandInScreen<ClientLogic::Screen::SpireEntry> {
public:
    static SpirePreScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    SpirePreScene() = default;
};
