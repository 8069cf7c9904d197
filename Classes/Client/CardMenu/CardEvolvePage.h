#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;
class CreatureCard;

// The evolve page of the card menu; it stands in for the page until the
// evolve preview is built. It records the list cards tapped.
class CardEvolvePage : public engine::Layer {
public:
    static CardEvolvePage* create();
    // Registers its class and reads the layout "CardEvolve".
    static CardEvolvePage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    // A tapped list card.
    bool cardBeTouched(CreatureCard* card);

protected:
    CardEvolvePage() = default;

private:
    engine::WeakRef<CardMenuScene> m_owner;
};
