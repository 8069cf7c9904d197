#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The quest screen; it stands in for the screen until the task screens are
// built.
class TaskScene : public engine::Layer {
public:
    static TaskScene* create();
    // A new scene holding the screen.
    static engine::Scene* scene();

protected:
    TaskScene() = default;
};
