#pragma once

#include "platform/base/WeakRef.h"
#include "platform/nodes/Layer.h"

class CardMenuScene;
class CreatureCard;

namespace engine {
class Touch;
}

// The team page of the card menu; it stands in for the page until the team
// and fate slots are built. It shows one of its two views and records what
// the card menu asks of it: taps and drops of list cards, the unsaved-change
// checks (whose answers a test sets) and the saves.
class CardEquipPage : public engine::Layer {
public:
    enum View { kTeamView = 1, kFateView = 2 };

    static CardEquipPage* create();
    // The layout "CardEquip".
    static CardEquipPage* Load();

    void setOwner(CardMenuScene* owner);
    CardMenuScene* getOwner() const;

    int getView() const { return m_view; }
    void setView(int view) { m_view = view; }

    void CardBeTouched(CreatureCard* card);
    // A list card dropped on the team slots, and a card's head on the fate slots.
    void cardMovedEnded(engine::Touch* touch, CreatureCard* card);
    void cardMovedEndedEx(engine::Touch* touch, CreatureCard* card);
    bool CheckPageEqCardChanged() const { return m_teamChanged; }
    bool isCardFateChange() const { return m_fateChanged; }
    void updateEquipCard();
    void setFateCard();
    // Tests: what the checks answer.
    void setUnsaved(bool team, bool fate) {
        m_teamChanged = team;
        m_fateChanged = fate;
    }

protected:
    CardEquipPage() = default;

private:
    engine::WeakRef<CardMenuScene> m_owner;
    int m_view = kTeamView;
    bool m_teamChanged = false;
    bool m_fateChanged = false;
};
