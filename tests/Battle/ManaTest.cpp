/*
 * Checks how a hero's mana is capped, gained from cleared stones, regenerated and spent. The first
 * tests work on a bare Role; the ManaTest ones use the fixture's two heroes and read results from
 * the role's fields and from the events kept by m_recorder. Chance is replaced by a
 * ScriptedRandom, which must exist before the call that draws; once its list is used up, the last
 * value keeps repeating. Mana is stored by colour, with key 0 for lines made only of wildcards.
 */
#include <gtest/gtest.h>

#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"

// The expected caps fit 6 + own attribute / 5 + mag_b / 5 in whole numbers: white is 6 + 10/5 +
// 20/5 = 12, green is 6 + 7/5 + 20/5 = 11. For blue the own attribute is mag_b itself, so it is
// added once and gives 10. Key 0 starts from 100 instead of 6, and the exploded mask from nothing.
TEST(ManaCapTest, CapsByAttributesOrPower) {
    Role role;
    role.m_mag_w = 10;
    role.m_mag_b = 20;
    role.m_mag_g = 7;
    struct Row {
        const char* name;
        int colour, cap;
    };
    const Row rows[] = {
        {"white", Role::s_white, 12},    {"blue counts mag_b once", Role::s_blue, 10},
        {"green", Role::s_green, 11},    {"red", Role::s_red, 10},
        {"wildcard-only lines", 0, 104}, {"exploded wildcard mask", 0x11001101, 4},
    };
    for (const auto& row : rows) EXPECT_EQ(role.getMaxMana(row.colour), row.cap) << row.name;
    // Power takes the place of the attributes: 6 + 50/5 = 16 for each colour, without another 4
    // from mag_b, which is still 20.
    role.m_summonLevel = 50;
    for (int colour : Role::s_manaColours) EXPECT_EQ(role.getMaxMana(colour), 16) << colour;
}

// A reset empties the colour's mana but sets its bonus to 6, not 0, because that is the base its
// cap is built on. The bonus at key 0 is left alone, and a key with nothing stored reads as 0
// mana.
TEST(ManaCapTest, ResetSetsFiveColoursOnly) {
    Role role;
    role.m_mana[Role::s_red] = 4;
    role.m_manaBonus[Role::s_red] = 40;
    role.m_manaBonus[0] = 7;
    role.resetMana();
    EXPECT_EQ(role.getCurrentMana(Role::s_red), 0);
    EXPECT_EQ(role.m_manaBonus.at(Role::s_red), 6);
    EXPECT_EQ(role.m_manaBonus.at(0), 7);
    EXPECT_EQ(role.getCurrentMana(0x10000), 0);
}

// A stone counts double when the draw modulo 100 is at most mag_b. With mag_b 30 a draw of 30
// still doubles and 31 does not; a draw of 100 wraps to 0 and doubles even with mag_b 0.
TEST(ManaDrawTest, StoneValueDoublesOnALowDraw) {
    Role role;
    struct Row {
        int magB;
        long draw;
        int value;
    };
    for (const Row& row : {Row{0, 0, 2}, Row{0, 1, 1}, Row{0, 100, 2}, Row{30, 30, 2}, Row{30, 31, 1}}) {
        role.m_mag_b = row.magB;
        engine::ScriptedRandom draws{row.draw};
        EXPECT_EQ(role.getEliminateOneValue(Role::s_red), row.value)
            << "mag_b " << row.magB << " draw " << row.draw;
    }
}

class ManaTest : public BattleFixture {};

// m_bornMana2 feeds red and m_bornMana5 feeds dark. The change event carries five entries even
// though only two colours were given mana. A demo hero starts with 30 of each colour instead, and
// its caps read 30 as well.
TEST_F(ManaTest, DemoAndBornManaAtBattleStart) {
    m_hero1->m_bornMana2 = 3;
    m_hero1->m_bornMana5 = 40;
    m_hero1->initMana();
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 3);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_dark), 40);  // no cap at the start
    auto change = m_recorder.last<EV_ManaChange>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->roleId, m_hero1->m_objectId);
    EXPECT_EQ(change->mana.size(), 5u);
    m_hero2->m_demo = 1;
    m_hero2->initMana();
    for (int colour : Role::s_manaColours) {
        EXPECT_EQ(m_hero2->getCurrentMana(colour), 30) << colour;
        EXPECT_EQ(m_hero2->getMaxMana(colour), 30) << colour;
    }
}

// With no regeneration set, a new round posts no mana event. In the second round green would gain
// 10 but stops at its cap of 6.
TEST_F(ManaTest, RegenerationIsCappedAndReportedOnlyWhenItGrows) {
    m_hero1->onNextRound();
    EXPECT_FALSE(m_recorder.last<EV_ManaChange>());
    m_hero1->m_regMana1 = 4;
    m_hero1->m_regMana4 = 10;
    m_hero1->onNextRound();
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_white), 4);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_green), 6);
    EXPECT_TRUE(m_recorder.last<EV_ManaChange>());
}

// A line of four clears m_acted without a lucky draw, so m_extraMoveDrawn stays false and the
// green chance of this round is not used up.
TEST_F(ManaTest, LineOfFourGivesAnExtraMoveAtOnce) {
    engine::ScriptedRandom draws{99};
    m_hero1->m_acted = true;
    m_hero1->eliminateBall(Role::s_red, 3, 0);
    EXPECT_TRUE(m_hero1->m_acted);
    m_hero1->eliminateBall(Role::s_red, 4, 0);
    EXPECT_FALSE(m_hero1->m_acted);
    EXPECT_FALSE(m_hero1->m_extraMoveDrawn);
}

// The chance is mag_g / 2, here 20 percent, and the first value of the script decides it: 20
// fails, 19 succeeds. The other three draws are one per stone, which makes four for the call.
TEST_F(ManaTest, GreenChanceSucceedsOncePerRound) {
    m_hero1->m_mag_g = 40;
    {
        engine::ScriptedRandom draws{20, 99};
        m_hero1->m_acted = true;
        m_hero1->eliminateBall(Role::s_red, 3, 0);
        EXPECT_TRUE(m_hero1->m_acted);
        EXPECT_EQ(draws.taken(), 4);
    }
    engine::ScriptedRandom draws{19, 99};
    m_hero1->eliminateBall(Role::s_red, 3, 0);
    EXPECT_FALSE(m_hero1->m_acted);
    EXPECT_TRUE(m_hero1->m_extraMoveDrawn);
    m_hero1->m_acted = true;
    m_hero1->eliminateBall(Role::s_red, 3, 0);
    EXPECT_TRUE(m_hero1->m_acted);
    EXPECT_EQ(draws.taken(), 4 + 3);  // no green draw once it succeeded
}

// Only the 0 in the script doubles a stone, so three stones pay 2 + 1 + 1 = 4. The next five pay
// 5, but 4 + 5 is cut to the cap of 6, while EV_Eliminate still reports the uncut 5.
TEST_F(ManaTest, ClearedStonesPayManaUpToTheCap) {
    engine::ScriptedRandom draws{99, 0, 99, 99, 99};
    m_hero1->m_mag_b = 0;
    m_hero1->eliminateBall(Role::s_blue, 3, 0);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 4);
    auto eliminate = m_recorder.last<EV_Eliminate>();
    ASSERT_TRUE(eliminate);
    EXPECT_EQ(eliminate->colour, Role::s_blue);
    EXPECT_EQ(eliminate->mana, 4);
    EXPECT_EQ(eliminate->count, 3);
    auto change = m_recorder.last<EV_ManaChange>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->mana, (IntMap{{0, 0}, {Role::s_blue, 4}}));
    m_hero1->eliminateBall(Role::s_blue, 5, 0);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 6);
    EXPECT_EQ(m_recorder.last<EV_Eliminate>()->mana, 5);
}

TEST_F(ManaTest, WildcardLineFillsKeyZeroAndMultiplierScales) {
    engine::ScriptedRandom draws{99};
    m_hero1->eliminateBall(0, 3, 0);
    EXPECT_EQ(m_hero1->getCurrentMana(0), 3);
    // The last argument raises the multiplier: with 0 three stones pay 3, with 1 they pay 6.
    m_hero1->eliminateBall(Role::s_red, 3, 1);
    EXPECT_EQ(m_recorder.last<EV_Eliminate>()->mana, 6);
}

TEST_F(ManaTest, NothingForNoStonesOrADeadHero) {
    m_hero1->eliminateBall(Role::s_red, 0, 0);
    m_hero1->m_hp = 0;
    m_hero1->eliminateBall(Role::s_red, 3, 0);
    EXPECT_TRUE(m_recorder.m_events.empty());
}

// Stacks follow the mana really spent, one for every 3: spending 9 gives 3 stacks, and asking for
// 10 with only 3 left adds 1, making 4. Creatures of both sides are charged, but only those with
// m_attackCharge set. The rise from 100 to 160 HP fits 10 percent of 200 HP for each of the three
// stacks.
TEST_F(ManaTest, SpendingIsClampedAndChargesCreatures) {
    m_tables->addPlainEffect(37, 3, 5, 1);
    auto charged = place(1, 0, 10, 200);
    auto enemyCharged = place(2, 1, 10, 200);
    auto plain = place(2, 2);
    charged->m_attackCharge = 1;
    enemyCharged->m_attackCharge = 1;
    enemyCharged->m_powerArmerCharge = 10;
    enemyCharged->m_hp = 100;
    m_hero1->m_mana[Role::s_red] = 12;
    m_hero1->useMana(Role::s_red, 9);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 3);
    EXPECT_EQ(charged->findEffect(37)->m_stacks, 3);
    EXPECT_EQ(enemyCharged->findEffect(37)->m_stacks, 3);
    EXPECT_FALSE(plain->findEffect(37));
    EXPECT_EQ(enemyCharged->m_hp, 160);
    m_hero1->useMana(Role::s_red, 10);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 0);
    EXPECT_EQ(charged->findEffect(37)->m_stacks, 4);
}

// The spender loses m_manaMass HP for each mana spent, 5 * 4 = 20, and the loss is reported as an
// EV_Attack.
TEST_F(ManaTest, ManaMassHurtsTheSpender) {
    m_hero1->m_manaMass = 5;
    m_hero1->m_mana[Role::s_green] = 4;
    int before = m_hero1->m_hp;
    m_hero1->useMana(Role::s_green, 4);
    EXPECT_EQ(m_hero1->m_hp, before - 20);
    auto hit = m_recorder.last<EV_Attack>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->source, 2);
    EXPECT_EQ(hit->skillIndex, 306);
}

TEST_F(ManaTest, BoardStepsTurnIntoMana) {
    engine::ScriptedRandom draws{99};
    m_hero1->eliminateBall(CCXYZTOGroups{{{0, 0, 0, 8, 1}, {1, 0, 0, 8, 2}, {2, 0, 0, 8, 3}},
                                         {{0, 1, 0, 14, 4}, {1, 1, 0, 15, 5}, {2, 1, 0, 14, 6}},
                                         {{0, 2, 0, 14, 7}, {1, 2, 0, 10, 8}, {2, 2, 0, 10, 9}}});
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 3);
    EXPECT_EQ(m_hero1->getCurrentMana(0), 3);  // a wildcard-only line
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 3);
    // The second stone of the first group marks the seat, and its colour decides for all four
    // stones. The pair in the second group posts no EV_Eliminate, so the total is three lines plus
    // one.
    m_hero1->combinBall(CCXYZTOGroups{{{0, 0, 0, 8, 1}, {1, 0, 2, 11, 2}, {2, 0, 0, 8, 3}, {3, 0, 0, 8, 4}},
                                      {{0, 3, 0, 8, 5}, {1, 3, 0, 8, 6}}});
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_green), 4);  // the seat's colour, the group's size
    EXPECT_EQ(m_recorder.all<EV_Eliminate>().size(), 4u);
}

// Stones are counted across groups: the two red ones lie in different groups but share one event
// and pay 2 together.
TEST_F(ManaTest, ExplodedStonesCountByTheirOwnColour) {
    engine::ScriptedRandom draws{99};
    m_hero1->m_ad = 30;
    int enemyHp = m_hero2->m_hp;
    m_recorder.clear();
    m_hero1->explorBall(
        CCXYZTOGroups{{{0, 0, 0, 8, 1}, {1, 0, 0, 13, 2}}, {{2, 0, 0, 14, 3}, {3, 0, 0, 8, 4}}});
    std::vector<int> colours;
    for (const auto& event : m_recorder.all<EV_Eliminate>()) colours.push_back(event->colour);
    EXPECT_EQ(colours, (std::vector<int>{Role::s_red, Role::s_gray, 0x11001101}));
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 2);
    EXPECT_EQ(m_hero1->getCurrentMana(0x11001101), 0);  // its cap is mag_b / 5
    EXPECT_EQ(m_hero2->m_hp, enemyHp - 9);              // one gray stone: a 33 percent attack
}
