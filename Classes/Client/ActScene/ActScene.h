#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The event-boss map; it stands in for the screen until the PvE screens are
// built.
class ActScene : public StandInScreen<ClientLogic::Screen::EventMap> {
public:
    static ActScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    ActScene() = default;
};
