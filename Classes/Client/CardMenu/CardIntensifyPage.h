#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;
class CreatureCard;

// The level-up page of the card menu; it stands in for the page until the
// level-up slots are built. It records the list cards tapped and keeps the
// selected slot, which the card list's greying reads: the target slot (6)
// once its layout is read.
class CardIntensifyPage : public engine::Layer {
public:
    static CardIntensifyPage* create();
    // The layout "CardIntensify".
    static CardIntensifyPage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    // A tapped list card.
    void CardBeTouched(CreatureCard* card);
    // 0-5 a food slot, 6 the target slot.
    int GetNowSelectCard() const { return m_selectedSlot; }
    void SetNowSelectCard(int slot) { m_selectedSlot = slot; }

    static constexpr int kTargetSlot = 6;

protected:
    CardIntensifyPage() = default;

private:
    engine::WeakRef<CardMenuScene> m_owner;
    int m_selectedSlot = kTargetSlot;
};
