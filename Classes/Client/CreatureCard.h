#pragma once

#include <memory>

#include "platform/nodes/Node.h"

class BattleScene;
class CardData;
class Creature;

// The card widget of a hero or a creature; it stands in for the widget
// until the battle widgets are built. Card lists hand it the card record
// it shows.
class CreatureCard : public engine::Node {
public:
    static CreatureCard* create();
    static CreatureCard* Load();
    bool init() override;

    // Binds a unit; no battle screen outside battles.
    void initCreature(std::shared_ptr<Creature> creature, BattleScene* scene, bool mirrored);
    const std::shared_ptr<Creature>& getCreature() const { return m_creature; }
    // The half-star row of the card record.
    void updatePentacle();

    const std::shared_ptr<CardData>& getCardData() const { return m_cardData; }
    void setCardData(std::shared_ptr<CardData> card) { m_cardData = std::move(card); }
    // The flash layer of the card, named as the card layout names it.
    engine::Node* getColorBoard() const { return m_colorBoard; }

protected:
    CreatureCard() = default;

private:
    std::shared_ptr<Creature> m_creature;
    std::shared_ptr<CardData> m_cardData;
    engine::Node* m_colorBoard = nullptr;
};
