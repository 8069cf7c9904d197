#pragma once

#include "platform/nodes/Layer.h"

// The registration popup of the login screen; it stands in for the screen until the login screens are built.
class NewRegisterLogin : public engine::Layer {
public:
    static NewRegisterLogin* create();

protected:
    NewRegisterLogin() = default;
};
