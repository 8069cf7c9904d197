#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The quest screen; it stands in for the screen until the task screens are
// built.
class TaskScene : public StandInScreen<ClientLogic::Screen::Task> {
public:
    static TaskScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();

protected:
    TaskScene() = default;
};
