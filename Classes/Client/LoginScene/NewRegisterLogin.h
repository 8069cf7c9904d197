#pragma once

#include "platform/nodes/Layer.h"

// The login bonus popup of the hub; it stands in for the popup until the hub
// screens are built.
class NewRegisterLogin : public engine::Layer {
public:
    static NewRegisterLogin* create();
    static NewRegisterLogin* Load();

protected:
    NewRegisterLogin() = default;
};
