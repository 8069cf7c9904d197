/*
 * Builds the card node with one colour layer as its child and records Load, binding and half-star
 * calls in StandInLog.
 */
#include "Client/CreatureCard.h"

#include "Client/StandInLog.h"
#include "platform/nodes/LayerColor.h"

CreatureCard* CreatureCard::create() {
    return engine::create<CreatureCard>();
}

CreatureCard* CreatureCard::Load() {
    StandInLog::record("CreatureCard::Load");
    return create();
}

bool CreatureCard::init() {
    if (!engine::Node::init()) return false;
    m_colorBoard = engine::LayerColor::create();
    addChild(m_colorBoard);
    return true;
}

// Only the unit is kept; the battle screen and the mirror flag have no effect here.
void CreatureCard::initCreature(std::shared_ptr<Creature> creature, BattleScene*, bool) {
    StandInLog::record("CreatureCard::initCreature");
    m_creature = std::move(creature);
}

void CreatureCard::updatePentacle() {
    StandInLog::record("CreatureCard::updatePentacle");
}
