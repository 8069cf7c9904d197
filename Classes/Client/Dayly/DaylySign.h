#pragma once

#include "platform/nodes/Sprite.h"

// The daily sign-in row; it stands in for the row until the daily screens are built.
class DaylySign : public engine::Sprite {
public:
    static DaylySign* create();

protected:
    DaylySign() = default;
};
