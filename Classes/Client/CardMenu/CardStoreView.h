#pragma once

#include "platform/nodes/Layer.h"

// The container of a card list or strip (the card menu, the training screen,
// the spire tower, the guild-battle attendance page): the scroll view's
// content, which holds the card widgets that their screen places itself.
class CardStoreView : public engine::Layer {
public:
    static CardStoreView* create();

protected:
    CardStoreView() = default;
};
