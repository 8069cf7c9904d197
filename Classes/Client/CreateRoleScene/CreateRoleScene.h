#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The role-class choice; it stands in for the screen until the login
// screens are built.
class CreateRoleScene : public engine::Layer {
public:
    static CreateRoleScene* create();
    static engine::Scene* scene();

protected:
    CreateRoleScene() = default;
};
