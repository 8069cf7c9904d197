#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The role-class choice; it stands in for the screen until the login
// screens are built.
class CreateRoleScene : public StandInScreen<ClientLogic::Screen::RoleClass> {
public:
    static CreateRoleScene* create();
    static engine::Scene* scene();

protected:
    CreateRoleScene() = default;
};
