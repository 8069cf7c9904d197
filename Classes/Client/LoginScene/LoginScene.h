#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The login screen; it stands in for the screen until the login screens
// are built.
class LoginScene : public engine::Layer {
public:
    static LoginScene* create();
    static LoginScene* Load();
    // A new scene holding the login screen.
    static engine::Scene* scene();

protected:
    LoginScene() = default;
};
