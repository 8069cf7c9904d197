#pragma once

#include "platform/nodes/Layer.h"

// The fate conditions list of the team page; it stands in for the list until
// the fate view is built, so that layouts can name it.
class CardFateView : public engine::Layer {
public:
    static CardFateView* create();

protected:
    CardFateView() = default;
};
