/*
 * Covers a Team's slots, the seating of its roles, its trip over the wire and its team-wide
 * effects. The slot, role and wire tests use bare Team objects whose units belong to no battle.
 * The TeamEffectTest cases use the two-hero fixture, because they need effect rows, object ids and
 * recorded notices. Where hooks matter, ProbeAction is installed before the effect is added, and
 * its static run list shows how often and in what order they ran.
 */
#include <gtest/gtest.h>

#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"
#include "Battle/Support/RoundTrip.h"

namespace {
// The unit has no battle and takes its maximum from the same hp, so it starts at full health; an
// hp of 0 makes a dead one.
std::shared_ptr<Creature> unit(int objectId, int hp = 50) {
    auto creature = std::make_shared<Creature>();
    creature->m_objectId = objectId;
    creature->m_hp = hp;
    creature->m_maxHpAdd = hp;
    return creature;
}
}  // namespace

TEST(TeamSlotTest, SommonNeedsAFreeOrDeadSlotZeroToThree) {
    Team team(2);
    // Slots run from 0 to 3, so 4 and -1 are the nearest values outside. A refused call just
    // returns false.
    EXPECT_FALSE(team.sommon(unit(1), nullptr, 4));
    EXPECT_FALSE(team.sommon(unit(1), nullptr, -1));
    EXPECT_FALSE(team.sommon(nullptr, nullptr, 0));
    auto first = unit(1);
    ASSERT_TRUE(team.sommon(first, nullptr, 2));
    EXPECT_EQ(first->m_side, 2);
    EXPECT_EQ(first->m_slot, 2);
    EXPECT_FALSE(team.sommon(unit(2), nullptr, 2));
    // An hp of 0 is enough to give up the slot: the next unit takes it over without a
    // removeCreature() call first.
    first->m_hp = 0;
    auto second = unit(3);
    EXPECT_TRUE(team.sommon(second, nullptr, 2));
    EXPECT_EQ(team.getCreatureByIndex(2), second);
    team.removeCreature(2);
    EXPECT_FALSE(team.getCreatureByIndex(2));
}

TEST(TeamSlotTest, LookupsSkipTheDeadUnlessAsked) {
    Team team(1);
    auto dead = unit(5, 0);
    // A maximum of 10 with an hp of 0 shows that the current hp alone decides who counts as dead.
    dead->m_maxHpAdd = 10;
    auto living = unit(6);
    team.sommon(dead, nullptr, 0);
    team.sommon(living, nullptr, 3);
    auto role = std::make_shared<Role>();
    role->m_objectId = 4;
    team.addRole(role, false);
    EXPECT_EQ(team.findCreature(4, false), role);
    EXPECT_FALSE(team.findCreature(5, false));
    EXPECT_EQ(team.findCreature(5, true), dead);
    // The dead unit sits in slot 0, ahead of the living one in slot 3, so the search has to pass
    // over it.
    EXPECT_EQ(team.getFirstCreature(), living);
    EXPECT_EQ(team.getCreatureCount(), 1);
    team.cleanupDieCreature();
    // Only the entry of the living unit is left; the dead one is really taken out of the map, not
    // just hidden from lookups.
    EXPECT_EQ(team.m_creatures.size(), 1u);
}

TEST(TeamSlotTest, RandomCreatureCountsLivingOnesInSlotOrder) {
    Team team(1);
    EXPECT_FALSE(team.getRandomCreature());
    auto slot1 = unit(1);
    auto slot3 = unit(2);
    team.sommon(slot1, nullptr, 1);
    team.sommon(slot3, nullptr, 3);
    // The draw is reduced by the number of living creatures, not by the number of slots. With two
    // of them, in slots 1 and 3, a draw of 6 gives 6 % 2 = 0 and so slot 1, while 7 gives slot 3.
    for (long draw : {0L, 1L, 6L, 7L}) {
        engine::ScriptedRandom draws{draw};
        EXPECT_EQ(team.getRandomCreature(), draw % 2 == 0 ? slot1 : slot3) << draw;
    }
}

TEST(TeamRoleTest, NextAvailableRoleAndReplacement) {
    Team team(1);
    EXPECT_FALSE(team.addRole(nullptr, false));
    auto first = std::make_shared<Role>();
    auto second = std::make_shared<Role>();
    team.addRole(first, false);
    team.addRole(second, false);
    EXPECT_EQ(first->m_side, 1);
    // The result is the lowest index whose role has not acted yet, and -1 once all have.
    EXPECT_EQ(team.getNextAvalableRoleIndex(), 0);
    first->m_acted = true;
    EXPECT_EQ(team.getNextAvalableRoleIndex(), 1);
    second->m_acted = true;
    EXPECT_EQ(team.getNextAvalableRoleIndex(), -1);
    EXPECT_FALSE(team.getRoleByIndex(2));
    EXPECT_FALSE(team.getRoleByIndex(-1));
    auto backup = std::make_shared<Role>();
    // With the flag set, the new role takes the place of the whole list: two roles are seated
    // before and one after.
    team.addRole(backup, true);
    ASSERT_EQ(team.m_roles.size(), 1u);
    EXPECT_EQ(team.getRoleByIndex(0), backup);
}

TEST(TeamWireTest, RolesAndSlotsTravelInSlotOrder) {
    auto team = std::make_shared<Team>(2);
    auto role = std::make_shared<Role>();
    role->m_name = "Leader";
    team->addRole(role, false);
    // Slot 3 is filled before slot 0, so the order of the copy below shows that entries go by slot
    // and not by arrival.
    team->sommon(unit(8), nullptr, 3);
    team->sommon(unit(9), nullptr, 0);
    auto copy = roundTrip(team);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_side, 2);
    ASSERT_EQ(copy->m_roles.size(), 1u);
    EXPECT_EQ(copy->m_roles[0]->m_name, "Leader");
    ASSERT_EQ(copy->m_creatures.size(), 2u);
    EXPECT_EQ(copy->m_creatures.begin()->first, 0);
    EXPECT_EQ(copy->m_creatures.at(0)->m_objectId, 9);
    EXPECT_EQ(copy->m_creatures.at(3)->m_objectId, 8);
}

class TeamEffectTest : public BattleFixture {
protected:
    std::shared_ptr<Team> team() { return m_battle->getTeam(1); }
};

TEST_F(TeamEffectTest, TeamEffectReachesRolesAndFilteredCreatures) {
    m_tables->addPlainEffect(90, 2, 5);
    auto type1 = place(1, 0);
    auto type2 = place(1, 1);
    type2->m_type = 2;
    // The 2 after the flag filters creatures by m_type but leaves roles alone, so the hero gets
    // the effect too. Applying it twice gives 2 stacks, within the cap of 5 from the row.
    team()->addTeamEffect(90, m_hero2.get(), false, 2, 0, nullptr);
    team()->addTeamEffect(90, m_hero2.get(), false, 2, 0, nullptr);
    EXPECT_EQ(team()->m_teamEffects.at(90)->m_stacks, 2);
    EXPECT_EQ(team()->m_teamEffects.at(90)->m_casterId, m_hero2->m_objectId);
    EXPECT_EQ(m_hero1->findEffect(90)->m_stacks, 2);
    EXPECT_EQ(type2->findEffect(90)->m_stacks, 2);
    EXPECT_FALSE(type1->findEffect(90));
    // An id without a table row must leave no entry behind.
    team()->addTeamEffect(999, m_hero2.get(), false, 0, 0, nullptr);
    EXPECT_FALSE(team()->m_teamEffects.count(999));
}

TEST_F(TeamEffectTest, CreatureOnlyAndRequirementsSpareRoles) {
    m_tables->addPlainEffect(91);
    m_tables->addPlainEffect(92);
    auto wolf = place(1, 0);
    wolf->m_creatureId = 1201;
    wolf->m_star = 3;
    auto bear = place(1, 1);
    bear->m_creatureId = 1301;
    team()->addTeamEffect(91, m_hero1.get(), true, 0, 3, nullptr);
    EXPECT_FALSE(m_hero1->findEffect(91));
    EXPECT_TRUE(wolf->findEffect(91));
    // Creature ids map to the lowest star allowed: the wolf has 3 of 3 and passes. Giving
    // requirements also leaves out the hero, although the creature-only flag is false.
    const std::map<int, int> requirements = {{1201, 3}, {1301, 2}};
    team()->addTeamEffect(92, m_hero1.get(), false, 0, 0, &requirements);
    EXPECT_FALSE(m_hero1->findEffect(92));
    EXPECT_TRUE(wolf->findEffect(92));
    EXPECT_FALSE(bear->findEffect(92));  // star 1 is below the minimum
}

TEST_F(TeamEffectTest, AuraReachesArrivingCreaturesOfTheRace) {
    m_tables->addEffect(R"(<effect id="93" m_duration="-1" isAura="1"/>)");
    m_tables->addPlainEffect(94);
    // Both effects are on the team before any creature stands there, so what the arrivals carry
    // can only come from the summoning. The aura is limited to type 2; the plain effect has no
    // limit and is still not passed on.
    team()->addTeamEffect(93, m_hero1.get(), false, 2, 0, nullptr);
    team()->addTeamEffect(94, m_hero1.get(), false, 0, 0, nullptr);
    auto type2 = std::make_shared<Creature>();
    type2->m_type = 2;
    type2->m_objectId = ++m_battle->m_lastObjectId;
    auto type1 = std::make_shared<Creature>();
    type1->m_objectId = ++m_battle->m_lastObjectId;
    ASSERT_TRUE(m_battle->sommon(type2, m_hero1.get(), 0));
    ASSERT_TRUE(m_battle->sommon(type1, m_hero1.get(), 1));
    EXPECT_TRUE(type2->findEffect(93));
    EXPECT_FALSE(type2->findEffect(94));
    EXPECT_FALSE(type1->findEffect(93));
    auto notice = m_recorder.last<NTF_Sommon>();
    ASSERT_TRUE(notice);
    // Two summonings were announced; the last notice belongs to the second one, in slot 1.
    EXPECT_EQ(notice->slot, 1);
    EXPECT_EQ(notice->creature, type1);
}

TEST_F(TeamEffectTest, TeamEffectsAgeAndExpire) {
    m_tables->addPlainEffect(95, 1);
    m_tables->addPlainEffect(96, -1);
    team()->addTeamEffect(95, m_hero1.get(), true, 0, 0, nullptr);
    team()->addTeamEffect(96, m_hero1.get(), true, 0, 0, nullptr);
    // One round uses up a duration of 1, while -1 does not run out and has to be removed by hand.
    team()->effectNextRound();
    EXPECT_FALSE(team()->m_teamEffects.count(95));
    EXPECT_TRUE(team()->m_teamEffects.count(96));
    team()->removeTeamEffect(96);
    EXPECT_TRUE(team()->m_teamEffects.empty());
}

TEST_F(TeamEffectTest, RoundResetClearsFlagsRunsHooksAndDropsTheDead) {
    ProbeAction::install();
    m_tables->addPlainEffect(97, 3, 1, 1, "<ActivePerRound><Probe/></ActivePerRound>");
    auto fighter = place(1, 0);
    auto fallen = place(1, 2);
    fighter->addEffect(97, m_hero1.get(), nullptr);
    fighter->m_hpReg = 5;
    fighter->m_hp = 10;
    fallen->m_hp = 0;
    m_hero1->m_acted = true;
    m_hero1->m_extraMoveDrawn = true;
    team()->resetRound();
    EXPECT_FALSE(m_hero1->m_acted);
    EXPECT_FALSE(m_hero1->m_extraMoveDrawn);
    // Two creatures stand on the team, but just one carries the effect, hence one run.
    EXPECT_EQ(ProbeAction::runs().size(), 1u);
    // 10 hp plus a regeneration of 5, well under the maximum of 100.
    EXPECT_EQ(fighter->m_hp, 15);
    // The same reset that runs the hook also ages the effect, from 3 rounds to 2.
    EXPECT_EQ(fighter->findEffect(97)->m_timers, std::list<int>{2});
    EXPECT_FALSE(team()->m_creatures.count(2));
}

TEST_F(TeamEffectTest, EndOfTurnRunsTheRolesHooks) {
    ProbeAction::install();
    m_tables->addPlainEffect(98, 3, 1, 1, "<ActivePerRound><Probe/></ActivePerRound>");
    m_hero1->addEffect(98, m_hero1.get(), nullptr);
    m_hero1->m_regMana2 = 2;
    team()->onEndTurn();
    EXPECT_EQ(ProbeAction::runs().size(), 1u);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 2);
    EXPECT_EQ(m_hero1->findEffect(98)->m_timers, std::list<int>{2});
}

TEST_F(TeamEffectTest, EndOfTurnHooksRunByObjectIdThenRoundsInSeatOrder) {
    ProbeAction::install();
    m_tables->addPlainEffect(98, 3, 1, 1, "<ActivePerRound><Probe/></ActivePerRound>");
    // Seated as 1, 9, 4, 6: the per-action hooks go by object id, the round
    // hooks (here the mana regeneration notices) by seat.
    for (int id : {9, 4, 6}) {
        auto role = std::make_shared<Role>();
        m_battle->addRole(1, role, false);
        // Setting the id after addRole() makes the test's number the final one, whatever the role
        // had when it joined.
        role->m_objectId = id;
    }
    for (auto& role : team()->m_roles) {
        role->addEffect(98, role.get(), nullptr);
        role->m_regMana2 = 1;
    }
    // Drops the notices from the setup, so the list read below holds just what onEndTurn() sends.
    m_recorder.clear();
    team()->onEndTurn();
    std::vector<int> hooks;
    for (const auto& run : ProbeAction::runs()) hooks.push_back(run.unitId);
    EXPECT_EQ(hooks, (std::vector<int>{1, 4, 6, 9}));
    std::vector<int> rounds;
    for (const auto& mana : m_recorder.all<EV_ManaChange>()) rounds.push_back(mana->roleId);
    EXPECT_EQ(rounds, (std::vector<int>{1, 9, 4, 6}));
}

TEST_F(TeamEffectTest, BroadcastSkipsThePlayer) {
    auto event = EV_CreatureDie::create();
    // The second argument is the player id to leave out: player 2's recorder stays empty while
    // player 1's gets the event.
    m_battle->broadcast(event, 2);
    EXPECT_EQ(m_recorder.m_events.size(), 1u);
    EXPECT_TRUE(m_enemyRecorder.m_events.empty());
    EXPECT_EQ(m_battle->findPlayerRole(2), m_hero2);
}
