/*
 * Builds effect-related skill actions from XML snippets, runs them on a small board and checks who
 * receives the effect, what rows describe it and how an undo takes it back. The board has one
 * creature per team beside the two heroes, and SetUp registers the plain effects that the snippets
 * name by id. The run() helper returns the action it executed, so a test can later undo with the
 * same object that did the adding.
 */
#include <gtest/gtest.h>

#include "Battle/Actions/AddAttackToAction.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"

class EffectActionsTest : public BattleFixture {
protected:
    void SetUp() override {
        m_own = place(1, 0, 10, 200);
        m_enemy = place(2, 0, 30, 200);
        m_skill.m_id = 302;
        // This is the AP that apRate multiplies: a rate of 0.5 yields the 50 in the AddAttackTo
        // test.
        m_skill.m_notedAp = 100;
        m_ctx = {1, &m_skill, nullptr, nullptr};
        // Effects 61 to 63 are of kind 1 and 71 and 72 of kind 2, which is the kind CleanDebuff
        // removes. The arguments after the id are duration, stack cap and kind.
        for (int id : {61, 62, 63}) m_tables->addPlainEffect(id, 3, 3, 1);
        m_tables->addPlainEffect(71, 3, 3, 2);
        m_tables->addPlainEffect(72, 3, 3, 2);
        m_tables->addPlainEffect(13, 3);
        m_tables->addPlainEffect(26, 3);
        m_tables->addPlainEffect(38, 3);
    }
    // Without a unit the first hero acts. An XML element that yields no action fails the
    // expectation and returns null instead of being dereferenced.
    std::shared_ptr<SkillAction> run(const std::string& xml, int targetId, Creature* unit = nullptr,
                                     bool undo = false) {
        auto action = makeAction(xml);
        EXPECT_TRUE(action) << xml;
        if (action) action->exec(unit ? unit : m_hero1.get(), m_ctx, 1, targetId, undo);
        return action;
    }

    std::shared_ptr<Creature> m_own, m_enemy;
    Skill m_skill;
    SkillActionContex m_ctx;
};

// Without ragion the effect lands on the target; ragion 1 sends it to hero1, who casts, and ragion
// 2 to hero2, even though the target given there is on team 1.
TEST_F(EffectActionsTest, AddEffectGoesToTheSubjectOrAMaster) {
    run(R"(<AddEffect effectId="61"/>)", m_enemy->m_objectId);
    ASSERT_TRUE(m_enemy->findEffect(61));
    EXPECT_EQ(m_enemy->findEffect(61)->m_casterId, m_hero1->m_objectId);
    run(R"(<AddEffect effectId="62" ragion="1"/>)", m_enemy->m_objectId);
    EXPECT_TRUE(m_hero1->findEffect(62));
    run(R"(<AddEffect effectId="63" ragion="2"/>)", m_own->m_objectId);
    EXPECT_TRUE(m_hero2->findEffect(63));
    // Nothing is asserted for target id 999; the call only has to return.
    run(R"(<AddEffect effectId="63"/>)", 999);
}

TEST_F(EffectActionsTest, AddTeamEffectBySideAndCreatureType) {
    m_enemy->m_creatureId = 1201;
    m_enemy->m_star = 2;
    // The target is an enemy, yet without ragion the effect goes to team 1, the caster's side,
    // reaching both its hero and its creature.
    run(R"(<AddTeamEffect effectId="61"/>)", m_enemy->m_objectId);
    EXPECT_TRUE(m_battle->getTeam(1)->m_teamEffects.count(61));
    EXPECT_TRUE(m_own->findEffect(61));
    EXPECT_TRUE(m_hero1->findEffect(61));
    EXPECT_FALSE(m_enemy->findEffect(61));
    // The enemy matches the first CreatureType by id and star. Hero2 is on the same side but gets
    // nothing, so the filter narrows the side that ragion 2 picked.
    run(R"(<AddTeamEffect effectId="62" ragion="2"><TargetCreature><CreatureType id="1201" star="2"/>
        <CreatureType id="0" star="9"/></TargetCreature></AddTeamEffect>)",
        m_enemy->m_objectId);
    EXPECT_TRUE(m_enemy->findEffect(62));
    EXPECT_FALSE(m_hero2->findEffect(62));
    EXPECT_FALSE(m_own->findEffect(62));
    // Here ragion 3 covers the creatures of both teams, and creatureOnly keeps the hero out.
    run(R"(<AddTeamEffect effectId="63" ragion="3" creatureOnly="1"/>)", m_own->m_objectId);
    EXPECT_TRUE(m_own->findEffect(63));
    EXPECT_TRUE(m_enemy->findEffect(63));
    EXPECT_FALSE(m_hero1->findEffect(63));
}

TEST_F(EffectActionsTest, EffectTablesAddUpAndUndo) {
    // Two actions naming one effect share a table entry: the rates add up, 30 + 30 = 60. Undoing
    // the first leaves 30, and undoing the second brings the rate to zero and drops the entry.
    auto first = run(R"(<AddAttackEffect effectId="61" activeRate="30"/>)", 0, m_own.get());
    auto second = run(R"(<AddAttackEffect effectId="61" activeRate="30" creatureOnly="1"/>)", 0, m_own.get());
    ASSERT_TRUE(m_own->m_attackEffects.count(61));
    EXPECT_EQ(m_own->m_attackEffects.at(61).rate, 60);
    // Only the second action asked for creatureOnly, yet the shared entry carries it.
    EXPECT_TRUE(m_own->m_attackEffects.at(61).creatureOnly);
    EXPECT_EQ(m_own->m_attackEffects.at(61).ragion, 2);
    first->exec(m_own.get(), m_ctx, 0, 0, true);
    EXPECT_EQ(m_own->m_attackEffects.at(61).rate, 30);
    second->exec(m_own.get(), m_ctx, 0, 0, true);
    EXPECT_FALSE(m_own->m_attackEffects.count(61));
    // With no attributes given, the rate is 100 and ragion is 1, whereas an attack effect's ragion
    // came out as 2.
    run(R"(<AddKillEffect effectId="62"/>)", 0, m_own.get());
    EXPECT_EQ(m_own->m_killEffects.at(62).rate, 100);
    EXPECT_EQ(m_own->m_killEffects.at(62).ragion, 1);
}

TEST_F(EffectActionsTest, EffectRowsListActiveThenPerRoundActions) {
    m_tables->setMessage("desPerRound", "Each round: ");
    m_tables->setMessage("m_attackAdd", "Attack");
    m_tables->setMessage("SkillEffHeal", "Heal");
    m_tables->addEffect(R"(<effect id="64"><Active><AddProperty name="m_attackAdd" value="12"/></Active>
        <ActivePerRound><Heal value="7"/></ActivePerRound></effect>)");
    // Rows count from 1 and run through the Active list before the per-round list, so row 1 is the
    // attack bonus and row 2 the heal with its prefix. Row 3 is past the end and gives an empty
    // text.
    for (const char* xml : {R"(<AddEffect effectId="64"/>)", R"(<AddTeamEffect effectId="64"/>)",
                            R"(<AddAttackEffect effectId="64"/>)", R"(<AddKillEffect effectId="64"/>)"}) {
        auto action = makeAction(xml);
        EXPECT_EQ(action->getRowCount(), 2) << xml;
        EXPECT_EQ(action->getSkillEffDesc(1), "Attack") << xml;
        EXPECT_EQ(action->getSkillEffDesc(2), "Each round: Heal") << xml;
        EXPECT_EQ(action->getSkillEffDesc(3), "") << xml;
        EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 1), 12) << xml;
        EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 2), 7) << xml;
    }
    // An effect id that is not in the tables gives zero rows, so callers need no separate check.
    auto missing = makeAction(R"(<AddEffect effectId="404"/>)");
    EXPECT_EQ(missing->getRowCount(), 0);
    EXPECT_EQ(missing->getSkillEffDesc(1), "");
}

TEST_F(EffectActionsTest, AddAttackToRaisesUpToTheTargetAndUndoes) {
    // The creature has 10 attack, so reaching 100 takes 90. That difference is what gets announced
    // and what the undo must remove.
    auto action = run(R"(<AddAttackTo value="100"/>)", m_own->m_objectId);
    EXPECT_EQ(m_own->getDamage(0, 1.0f), 100);
    EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->value, "90");
    action->exec(m_hero1.get(), m_ctx, 1, m_own->m_objectId, true);
    EXPECT_EQ(m_own->m_attackAdd, 0);
    m_recorder.clear();
    // With 120 attack the creature is already above 100; the action must neither lower it nor send
    // an event.
    m_own->m_ad = 120;
    run(R"(<AddAttackTo value="100"/>)", m_own->m_objectId);
    EXPECT_EQ(m_own->m_attackAdd, 0);
    EXPECT_TRUE(m_recorder.m_events.empty());
    // The goal is the sum of 20, half of the noted 100 AP and half of the creature's 200 HP, which
    // is 170 and above its 120 attack.
    run(R"(<AddAttackTo value="20" apRate="0.5" maxHpRate="0.5"/>)", m_own->m_objectId);
    EXPECT_EQ(m_own->getDamage(0, 1.0f), 20 + 50 + 100);
}

TEST_F(EffectActionsTest, CleanDebuffAndRemoveFireResist) {
    for (int id : {61, 71, 72, 13, 26}) m_own->addEffect(id, m_hero1.get(), nullptr);
    // CleanDebuff takes 71 and 72 and leaves 61 and 13; RemoveFireResist then takes 13 and 26 and
    // leaves 61.
    run("<CleanDebuff/>", 0, m_own.get());
    EXPECT_TRUE(m_own->findEffect(61));
    EXPECT_FALSE(m_own->findEffect(71));
    EXPECT_FALSE(m_own->findEffect(72));
    EXPECT_TRUE(m_own->findEffect(13));
    run("<RemoveFireResist/>", 0, m_own.get());
    EXPECT_FALSE(m_own->findEffect(13));
    EXPECT_FALSE(m_own->findEffect(26));
    EXPECT_TRUE(m_own->findEffect(61));
}

TEST_F(EffectActionsTest, RemoveTeamOneDebuffTakesOnePerCreature) {
    auto second = place(1, 1);
    for (const auto& unit : {m_own, second}) {
        unit->addEffect(71, m_hero1.get(), nullptr);
        unit->addEffect(72, m_hero1.get(), nullptr);
    }
    // The hero holds debuff 71 as well and must keep it, since the action works on the creatures
    // of the team. Each creature loses 71 and keeps 72, so one debuff goes per unit, not one per
    // team.
    m_hero1->addEffect(71, m_hero1.get(), nullptr);
    // Effect 38 on the hero is the one named in the trigger event.
    m_hero1->addEffect(38, m_hero1.get(), nullptr);
    run("<RemoveTeamOneDebuff/>", 0);
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 38);
    for (const auto& unit : {m_own, second}) {
        EXPECT_FALSE(unit->findEffect(71));
        EXPECT_TRUE(unit->findEffect(72));
    }
    EXPECT_TRUE(m_hero1->findEffect(71));
}
