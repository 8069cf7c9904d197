#pragma once

#include "platform/nodes/Sprite.h"

// The difficulty popup of the hub; it stands in for the popup until the hub screens are built.
class DiffcultyChose : public engine::Sprite {
public:
    static DiffcultyChose* create();

protected:
    DiffcultyChose() = default;
};
