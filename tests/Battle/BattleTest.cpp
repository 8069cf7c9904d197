/*
 * Checks the battle's services outside the turn flow: finding units and teams by object id,
 * recording the winner, posting events, summoning into slots and surviving serialization. The
 * fixture supplies a battle with m_hero1 on side 1 and m_hero2 on side 2, and place() adds
 * creatures to a side and slot.
 */
#include <gtest/gtest.h>

#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/RecordingListener.h"
#include "Battle/Support/RoundTrip.h"

TEST_F(BattleFixture, LookupsAcrossBothSides) {
    auto mine = place(1, 0);
    auto theirs = place(2, 3);
    EXPECT_EQ(m_battle->findCreature(theirs->m_objectId, false), theirs);
    EXPECT_EQ(m_battle->getEnemyTeam(mine->m_objectId), m_battle->getTeam(2));
    EXPECT_EQ(m_battle->getEnemyTeam(m_hero2->m_objectId), m_battle->getTeam(1));
    EXPECT_FALSE(m_battle->getEnemyTeam(99));
    EXPECT_EQ(m_battle->getEnemyRole(theirs->m_objectId, 0), m_hero1);
    EXPECT_FALSE(m_battle->getEnemyRole(theirs->m_objectId, 1));
    EXPECT_FALSE(m_battle->getTeam(3));
    EXPECT_EQ(m_battle->getCurrentRole(), m_hero1);
    // Death hides the unit from findCreature() when its flag is false, yet the unit's id still
    // resolves to the opposing team.
    theirs->m_hp = 0;
    EXPECT_FALSE(m_battle->findCreature(theirs->m_objectId, false));
    EXPECT_EQ(m_battle->getEnemyTeam(theirs->m_objectId), m_battle->getTeam(1));
}

TEST_F(BattleFixture, WinnerIsRecordedOnce) {
    // The argument names the loser, so the other side's role is recorded. The second call would
    // make m_hero1 the winner, but the first result stands.
    m_battle->setWinner(m_hero1->m_objectId);
    EXPECT_EQ(m_battle->m_winner, m_hero2->m_objectId);
    m_battle->setWinner(m_hero2->m_objectId);
    EXPECT_EQ(m_battle->m_winner, m_hero2->m_objectId);
}

TEST_F(BattleFixture, PostEventWrapsForTheListener) {
    // Posted before a listener is registered, this event is not queued: the listener later holds
    // one event, not two.
    m_battle->postEvent(EV_RoleDie::create());
    RecordingListener listener;
    m_battle->registEventHandle(&listener);
    m_battle->postEvent(EV_RoleDie::create());
    ASSERT_EQ(listener.m_events.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<EV_RoleDie>(listener.m_events[0]));
    EXPECT_TRUE(m_recorder.m_events.empty());
}

TEST_F(BattleFixture, SommonRefusesAnOccupiedSlot) {
    place(1, 0);
    auto late = std::make_shared<Creature>();
    EXPECT_FALSE(m_battle->sommon(late, m_hero1.get(), 0));
    EXPECT_FALSE(m_battle->sommon(late, nullptr, 1));
    m_hero1->m_ap = 140;
    late->m_summonLevel = 3;
    late->m_maxHpAdd = 60;
    // The refused calls leave the creature usable. On success it takes its level from
    // m_summonLevel, its HP from the maximum of 60 and its AP from the master.
    ASSERT_TRUE(m_battle->sommon(late, m_hero1.get(), 1));
    EXPECT_EQ(late->m_level, 3);
    EXPECT_EQ(late->m_hp, 60);
    EXPECT_EQ(late->m_ap, m_hero1->getAp());
    EXPECT_EQ(late->m_battle, m_battle.get());
}

TEST_F(BattleFixture, WireRoundTripRebindsEveryUnit) {
    place(2, 1);
    m_battle->m_mode = 4;
    m_battle->m_npcRoleId = 1031001;
    auto copy = roundTrip(m_battle);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_id, 7);
    EXPECT_EQ(copy->m_creator, 1);
    EXPECT_EQ(copy->m_mode, 4);
    EXPECT_EQ(copy->m_npcRoleId, 1031001);
    ASSERT_TRUE(copy->getTeam(2)->getCreatureByIndex(1));
    // Units point back to their battle; after decoding they must point to the copy, not to the
    // original.
    EXPECT_EQ(copy->getTeam(2)->getCreatureByIndex(1)->m_battle, copy.get());
    EXPECT_EQ(copy->getTeam(1)->getRoleByIndex(0)->m_battle, copy.get());
    EXPECT_EQ(copy->m_round, 1);
}
