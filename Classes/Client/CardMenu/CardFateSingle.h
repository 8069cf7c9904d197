#pragma once

#include "platform/nodes/Sprite.h"

// One fate condition in the team page's list; it stands in for the row
// until the fate view is built, so that layouts can name it.
class CardFateSingle : public engine::Sprite {
public:
    static CardFateSingle* create();

protected:
    CardFateSingle() = default;
};
