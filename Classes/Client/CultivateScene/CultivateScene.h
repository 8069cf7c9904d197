#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The card training screen; it stands in for the screen until the PvE
// screens are built.
class CultivateScene : public StandInScreen<ClientLogic::Screen::Training> {
public:
    static CultivateScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    CultivateScene() = default;
};
