#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;
class CreatureCard;

// The extract page of the card menu; it stands in for the page until the
// extraction slots are built. It records the list cards tapped.
class CardExtractPage : public engine::Layer {
public:
    static CardExtractPage* create();
    // The layout "CardExtract".
    static CardExtractPage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    // A tapped list card.
    int CardBeTouched(CreatureCard* card);

protected:
    CardExtractPage() = default;

private:
    engine::WeakRef<CardMenuScene> m_owner;
};
