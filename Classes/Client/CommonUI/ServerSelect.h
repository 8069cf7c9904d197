#pragma once

#include "platform/nodes/Layer.h"

// The server choice popup; it stands in for the screen until the login screens are built.
class ServerSelect : public engine::Layer {
public:
    static ServerSelect* create();

protected:
    ServerSelect() = default;
};
