/*
 * Kills a unit or leaves it at zero HP, then checks which events and HP changes still reach it.
 * SetUp gives every test a wolf on team 2 that already carries a regeneration effect, so round
 * processing has something to do to it. The recorder is cleared after the setup or kill and before
 * the step under test, because the killing blow records an EV_Attack of its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Battle/Actions/SkillActionContex.h"
#include "Battle/Skill.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"

// Once a unit's death has been told it stays out of the battle: no round
// actions, no heals, no hits.
class DeadUnitTest : public BattleFixture {
protected:
    void SetUp() override {
        // A regeneration of 40 a round, like the sample data's.
        m_tables->addPlainEffect(90, 3, 1, 1, R"(<ActivePerRound><Heal value="40"/></ActivePerRound>)");
        // The second argument is the slot: the wolf takes slot 1, the key looked up in m_creatures
        // after the round.
        m_wolf = place(2, 1, 10, 100);
        m_wolf->addEffect(90, m_hero2.get(), nullptr);
    }

    // 500 damage far exceeds the wolf's 100 HP. A failed ASSERT here leaves only this helper, not
    // the calling test.
    void kill(const std::shared_ptr<Creature>& unit) {
        unit->beAttack(m_hero1->m_objectId, 500, 1, 0, 0, false);
        ASSERT_TRUE(unit->isDie());
    }

    // Heals are reported as EV_Attack too, with negative damage, so an empty result rules out both
    // hits and heals on the unit.
    std::vector<std::shared_ptr<EV_Attack>> eventsOn(const std::shared_ptr<Creature>& unit) const {
        std::vector<std::shared_ptr<EV_Attack>> on;
        for (const auto& event : m_recorder.all<EV_Attack>()) {
            if (event->targetId == unit->m_objectId) on.push_back(event);
        }
        return on;
    }

    std::shared_ptr<Creature> m_wolf;
};

TEST_F(DeadUnitTest, DeadCreatureTakesNoRoundActionsAndIsClearedAway) {
    // The survivor is the control: going from 50 to 90 HP proves that round actions did run while
    // the dead wolf got none.
    auto survivor = place(2, 0, 10, 100);
    survivor->addEffect(90, m_hero2.get(), nullptr);
    survivor->m_hp = 50;
    kill(m_wolf);
    m_recorder.clear();
    m_battle->nextRound();
    EXPECT_TRUE(eventsOn(m_wolf).empty());
    EXPECT_TRUE(m_wolf->isDie());
    EXPECT_FALSE(m_battle->getTeam(2)->m_creatures.count(1));
    EXPECT_EQ(survivor->m_hp, 90);
}

TEST_F(DeadUnitTest, DeadUnitIsNeitherHealedNorHit) {
    SkillActionContex skill{1, nullptr, nullptr, nullptr};
    struct Row {
        const char* name;
        std::function<void(const std::shared_ptr<Creature>&)> touch;
    };
    const Row rows[] = {
        {"heal", [](const auto& dead) { dead->heal(30, 1, 0, 0); }},
        {"heal action",
         [&](const auto& dead) {
             makeAction(R"(<Heal value="30"/>)")->exec(m_hero1.get(), skill, 1, dead->m_objectId, false);
         }},
        {"hit", [](const auto& dead) { EXPECT_EQ(dead->beAttack(1, 30, 0, 0, 0, false), 0); }},
        {"damage action",
         [&](const auto& dead) {
             makeAction(R"(<Damage value="30"/>)")->exec(m_hero1.get(), skill, 1, dead->m_objectId, false);
         }},
    };
    kill(m_wolf);
    // The rows share one dead wolf, so its HP is noted once and must stay the same through all of
    // them.
    int hp = m_wolf->m_hp;
    for (const auto& row : rows) {
        m_recorder.clear();
        row.touch(m_wolf);
        EXPECT_TRUE(eventsOn(m_wolf).empty()) << row.name;
        EXPECT_EQ(m_wolf->m_hp, hp) << row.name;
    }
    // Raising the HP does not raise the dead either.
    m_wolf->m_hp = 50;
    EXPECT_TRUE(m_wolf->isDie());
}

TEST_F(DeadUnitTest, UnitKilledByItsOwnRoundActionStopsThere) {
    ProbeAction::install();
    // Effect 88 deals 500 and kills the wolf, so the heal of effect 90 and the probe of effect 91
    // must not follow. A heal would show up as a second EV_Attack.
    m_tables->addPlainEffect(88, 3, 1, 2, R"(<ActivePerRound><Damage value="500"/></ActivePerRound>)");
    m_tables->addPlainEffect(91, 3, 1, 1, R"(<ActivePerRound><Probe/></ActivePerRound>)");
    m_wolf->addEffect(88, m_hero1.get(), nullptr);
    m_wolf->addEffect(91, m_hero2.get(), nullptr);
    m_recorder.clear();
    m_wolf->onNextActionPerRound();  // in effect id order: the poison first
    ASSERT_TRUE(m_wolf->isDie());
    EXPECT_EQ(eventsOn(m_wolf).size(), 1u);
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
    EXPECT_TRUE(ProbeAction::runs().empty());
}

TEST_F(DeadUnitTest, UnitAtZeroHpWhoseDeathWaitsCanStillBeFinished) {
    // Writing the HP directly skips the death handling, so the hit of zero damage below is what
    // completes it.
    m_wolf->m_hp = 0;
    m_recorder.clear();
    m_wolf->beAttack(m_hero1->m_objectId, 0, 1, 0, 0, false);
    EXPECT_EQ(eventsOn(m_wolf).size(), 1u);
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
}
