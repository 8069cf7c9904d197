#pragma once

#include "platform/nodes/Sprite.h"

// A row of fate conditions in the team page's list; it stands in for the
// row until the fate view is built, so that layouts can name it.
class CardFateTriple : public engine::Sprite {
public:
    static CardFateTriple* create();

protected:
    CardFateTriple() = default;
};
