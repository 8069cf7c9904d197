/*
 * Exercises actions that change who is on the field, how much mana a hero holds and which skills a
 * unit has or casts. Each test builds an action from XML, executes it through run and checks both
 * the battle state and the recorded events, since the two must agree. For automatic casts,
 * ProbeAction stands in as the skill's effect and logs the target it was given. Random choices are
 * fixed with ScriptedRandom, whose scope must enclose the run it controls.
 */
#include <gtest/gtest.h>

#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"
#include "platform/base/Log.h"

class ControlActionsTest : public BattleFixture {
protected:
    // The creatures and effects must be in the tables before an action refers to them by id.
    // Creature 1202 differs from 1201 by an ability that sets m_hast, which the summoning test
    // needs.
    void SetUp() override {
        m_tables->addCreature(R"(<creature id="1201" m_name="Wolf" hp="100" rank="1" ad="20"/>)");
        m_tables->addCreature(
            R"(<creature id="1202" m_name="Hasty" hp="100" rank="1" ad="20" m_disattackable="0">
            <ability><AddProperty name="m_hast" value="1"/></ability></creature>)");
        m_tables->addCreature(R"(<creature id="1301" m_name="Dire wolf" hp="300" rank="1" ad="50"/>)");
        for (int id : {2, 4, 16, 20, 110}) m_tables->addPlainEffect(id, 3, 1, id == 4 ? 2 : 1);
        m_skill.m_id = 303;
        // The context keeps a pointer to m_skill, so both are members and live as long as the
        // test.
        m_ctx = {1, &m_skill, nullptr, nullptr};
    }
    // Hands the action back so that a test can execute the same object again with undo set. A
    // missing action is reported with EXPECT and guarded by hand, because gtest's ASSERT macros
    // cannot be used in a function that returns a value. What targetId means depends on the
    // action: a slot for Sommon, an object id for ControlCreature.
    std::shared_ptr<SkillAction> run(const std::string& xml, int targetId, Creature* unit = nullptr,
                                     bool undo = false, int targetType = 64) {
        auto action = makeAction(xml);
        EXPECT_TRUE(action) << xml;
        if (action) action->exec(unit ? unit : m_hero1.get(), m_ctx, targetType, targetId, undo);
        return action;
    }

    Skill m_skill;
    SkillActionContex m_ctx;
};

TEST_F(ControlActionsTest, SommonPlacesAGrownCreatureWithSummoningSickness) {
    m_hero1->m_level = 12;
    run(R"(<Sommon type="1201"/>)", 2);
    auto wolf = m_battle->getTeam(1)->getCreatureByIndex(2);
    ASSERT_TRUE(wolf);
    // The two heroes already hold ids 1 and 2.
    EXPECT_EQ(wolf->m_objectId, 3);
    EXPECT_EQ(wolf->m_summonLevel, 12);
    EXPECT_EQ(wolf->m_level, 12);
    // Half-stars follow from the summoner's power: 12 gives 2 here, and 20 gives 4 in the next
    // test.
    EXPECT_EQ(wolf->m_semiPentacle, 2);
    // HP is filled after growth has been applied; filling it earlier would leave the creature
    // below its grown maximum.
    EXPECT_EQ(wolf->m_hp, wolf->getMaxHp());
    EXPECT_TRUE(wolf->findEffect(4));
    EXPECT_EQ(m_recorder.last<NTF_Sommon>()->slot, 2);
    run(R"(<Sommon type="1202"/>)", 1);
    auto hasty = m_battle->getTeam(1)->getCreatureByIndex(1);
    ASSERT_TRUE(hasty);
    // Effect 4 is the summoning sickness, and a creature with m_hast enters without it.
    EXPECT_FALSE(hasty->findEffect(4));
}

TEST_F(ControlActionsTest, SommonNeedsAHeroDataAndAFreeSlot) {
    auto creature = place(1, 0);
    // Three refusals in turn: the caster is a creature and not a hero, creature 999 is not in the
    // tables, and slot 0 is taken.
    run(R"(<Sommon type="1201"/>)", 1, creature.get());
    run(R"(<Sommon type="999"/>)", 1);
    run(R"(<Sommon type="1201"/>)", 0);
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureCount(), 1);
    m_hero1->m_summonLevel = 20;
    auto action = makeAction(R"(<Sommon type="1301"/>)");
    EXPECT_EQ(action->getRowCount(), 2);
    EXPECT_EQ(action->getSkillEffDesc(1), "SkillEffSommon1");
    EXPECT_EQ(action->getSkillEffDesc(2), "SkillEffSommon2");
    // Power 20: half-stars 4 (0.6) and growth 0.6 + 1 + 1.9 = 3.5.
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 1), 175);
    // Rows count from 1. Attack is 50 x 3.5 = 175 in row 1 and HP is 300 x 3.5 = 1050 in row 2.
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 2), 1050);
    // The refused placement took an object id; the display took none.
    EXPECT_EQ(m_battle->m_lastObjectId, 4);
}

TEST_F(ControlActionsTest, CheckUpgradeReplacesTheCreatureInItsSlot) {
    auto pup = place(1, 2, 10, 100);
    // 100 is the lowest count that upgrades; the next test shows that 99 does nothing.
    pup->m_upgradeCount = 100;
    run(R"(<CheckUpgrade creatureId="1301"/>)", 0, pup.get());
    EXPECT_TRUE(pup->isDie());
    auto grown = m_battle->getTeam(1)->getCreatureByIndex(2);
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->m_creatureId, 1301);
    EXPECT_GT(grown->m_objectId, pup->m_objectId);
    // The new form also starts with effect 4, and the old creature is recorded as its caster
    // although it is dead by now.
    EXPECT_EQ(grown->findEffect(4)->m_casterId, pup->m_objectId);
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
}

TEST_F(ControlActionsTest, CheckUpgradeLeavesTheCreatureWithoutItsNextForm) {
    auto pup = place(1, 2, 10, 100);
    pup->m_upgradeCount = 100;
    // The next form has to be looked up before the old creature is removed, otherwise an unknown
    // id would empty the slot.
    run(R"(<CheckUpgrade creatureId="404"/>)", 0, pup.get());
    EXPECT_FALSE(pup->isDie());
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureByIndex(2), pup);
    pup->m_upgradeCount = 99;
    run(R"(<CheckUpgrade creatureId="1301"/>)", 0, pup.get());
    EXPECT_FALSE(pup->isDie());
}

TEST_F(ControlActionsTest, ControlCreatureTakesOverAndThePaysHp) {
    auto target = place(2, 1, 10, 100);
    // Lowered from 100 so that the price can be told apart: the hero pays the creature's current
    // 60 HP, not its maximum.
    target->m_hp = 60;
    int oldId = target->m_objectId;
    int heroHp = m_hero1->m_hp;
    run("<ControlCreature/>", oldId);
    EXPECT_FALSE(m_battle->getTeam(2)->getCreatureByIndex(1));
    // The creature moves to the first free slot of its new team instead of keeping slot 1. It is
    // the same object, but under a new id.
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureByIndex(0), target);
    EXPECT_EQ(target->m_side, 1);
    EXPECT_NE(target->m_objectId, oldId);
    EXPECT_EQ(m_hero1->m_hp, heroHp - 60);
    EXPECT_TRUE(target->findEffect(20));
    // Listeners learn of the move as a death under the old id; later events use the new one.
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>()[0]->creatureId, oldId);
    auto change = m_recorder.last<EV_PropertyChange>();
    EXPECT_EQ(change->objId, target->m_objectId);
    EXPECT_EQ(change->value, "60");
}

TEST_F(ControlActionsTest, ControlCreatureLeavesTheCreatureWhenRefused) {
    auto resistant = place(2, 1);
    // First refusal: the creature resists, and the notice for effect 110 is the sign of it.
    resistant->m_magic_risist = 1;
    resistant->addEffect(110, m_hero2.get(), nullptr);
    run("<ControlCreature/>", resistant->m_objectId);
    EXPECT_EQ(m_battle->getTeam(2)->getCreatureByIndex(1), resistant);
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 110);
    // Second refusal: with all four slots of team 1 filled there is no room. The creature must
    // keep its team, slot and id, so the free slot has to be found before anything is changed.
    for (int slot = 0; slot < 4; ++slot) place(1, slot);
    auto target = place(2, 2);
    int id = target->m_objectId;
    run("<ControlCreature/>", id);
    EXPECT_EQ(m_battle->getTeam(2)->getCreatureByIndex(2), target);
    EXPECT_EQ(target->m_objectId, id);
    EXPECT_TRUE(m_recorder.all<EV_CreatureDie>().empty());
}

TEST_F(ControlActionsTest, GetManaGivesCappedManaAndFires16) {
    auto creature = place(1, 0);
    creature->addEffect(16, m_hero1.get(), nullptr);
    // The mana goes to the creature's hero, and 50 is cut down to the limit of 6. Type 256 selects
    // blue.
    run(R"(<GetMana type="256" value="50"/>)", 0, creature.get());
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 6);
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 16);
    EXPECT_EQ(m_recorder.last<EV_ManaChange>()->mana.size(), 5u);
    {
        // Type 0 leaves the colour to a draw, and a draw of 3 lands on green.
        engine::ScriptedRandom draws{3};
        run(R"(<GetMana type="0" value="2"/>)", 0);
        EXPECT_EQ(m_hero1->getCurrentMana(Role::s_green), 2);
    }
    // Undo leaves the mana where it is. Blue is already at its limit, so this proves that nothing
    // is taken back, not that nothing is given.
    run(R"(<GetMana type="256" value="5"/>)", 0, nullptr, true);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 6);
}

TEST_F(ControlActionsTest, GetManaWithANegativeValueTakesWhatThereIs) {
    m_hero1->m_mana[Role::s_dark] = 3;
    m_hero1->m_mana[Role::s_red] = 1;
    // Both draws must hit a colour that still has mana. Together they empty red, which has 1 and
    // stops at 0, and take 2 of the 3 dark.
    for (long draw : {0L, 1L}) {
        engine::ScriptedRandom draws{draw};
        run(R"(<GetMana type="0" value="-2"/>)", 0);
    }
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 0);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_dark), 1);
    // This type selects dark, where 1 is left of the 5 asked for.
    run(R"(<GetMana type="268435456" value="-5"/>)", 0);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_dark), 0);
    m_recorder.clear();
    // With no mana anywhere there is nothing to draw from, so not even an event with unchanged
    // values is sent.
    run(R"(<GetMana type="0" value="-1"/>)", 0);
    EXPECT_TRUE(m_recorder.m_events.empty());
}

TEST_F(ControlActionsTest, ManaBurnSpendsEveryColourOfTheEnemyMaster) {
    for (int colour : Role::s_manaColours) m_hero2->m_mana[colour] = 4;
    // Red holds less than the 3 to be burnt and must stop at 0, while the other colours go from 4
    // to 1.
    m_hero2->m_mana[Role::s_red] = 1;
    run(R"(<ManaBurn value="3"/>)", 0);
    EXPECT_EQ(m_hero2->getCurrentMana(Role::s_white), 1);
    EXPECT_EQ(m_hero2->getCurrentMana(Role::s_red), 0);
    auto change = m_recorder.last<EV_ManaChange>();
    EXPECT_EQ(change->roleId, m_hero2->m_objectId);
    EXPECT_EQ(change->mana.at(Role::s_dark), 1);
}

TEST_F(ControlActionsTest, ChangeSkillReplacesEverySkill) {
    m_tables->addSkill(R"(<skill id="11" cast_type="none"/>)");
    m_tables->addSkill(R"(<skill id="12" cast_type="none"/>)");
    // Slot 3 is used so that the result differs: the new skill lands in slot 1 and does not
    // inherit the old slot.
    m_hero1->equipSkillById(11, 3);
    run(R"(<ChangeSkill skillId="12"/>)", 0);
    ASSERT_EQ(m_hero1->m_skills.size(), 1u);
    EXPECT_EQ(m_hero1->m_skills.at(1)->m_id, 12);
    auto change = m_recorder.last<EV_SkillChange>();
    EXPECT_EQ(change->creatureId, m_hero1->m_objectId);
    EXPECT_EQ(change->skills.size(), 1u);
}

TEST_F(ControlActionsTest, StealSkillIsAlwaysUndone) {
    m_tables->addSkill(R"(<skill id="21" cast_type="none"/>)");
    m_hero2->equipSkillById(21, 0);
    auto creature = place(1, 0);
    auto action = run("<StealSkill/>", 0, creature.get());
    // Stealing stores just the skill's id. findSkill then looks it up on the enemy hero, so the
    // result is that hero's own skill object and not a copy.
    EXPECT_EQ(creature->m_skillSteal, 21);
    EXPECT_EQ(creature->findSkill(21, false), m_hero2->findSkill(21, true));
    // The stolen skill is gone before the undo, which must still clear m_skillSteal without
    // finding it.
    m_hero2->uneuipAllSkill();
    action->exec(creature.get(), m_ctx, 0, 0, true);
    EXPECT_EQ(creature->m_skillSteal, 0);
    EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->value, "0");
}

TEST_F(ControlActionsTest, AutomaticCastsPickTargetsByKind) {
    ProbeAction::install();
    m_tables->addSkill(
        R"(<skill id="31" cast_type="monster" ragion_type="1"><Active><Probe/></Active></skill>)");
    auto caster = place(1, 0);
    caster->equipSkillById(31, 0);
    // With no enemy creature on the field the cast falls back to the enemy hero, reported as
    // target type 2; a creature target has type 1. Probe runs pile up over the test, hence the
    // rising indexes.
    run("<RadomCastSpell/>", 0, caster.get(), false, 0);
    ASSERT_EQ(ProbeAction::runs().size(), 1u);
    EXPECT_EQ(ProbeAction::runs()[0].targetType, 2);
    EXPECT_EQ(ProbeAction::runs()[0].targetId, m_hero2->m_objectId);
    auto strong = place(2, 0, 10, 100);
    auto weak = place(2, 3, 10, 100);
    weak->m_hp = 30;
    {
        engine::ScriptedRandom draws{0};
        run("<RadomCastSpell/>", 0, caster.get(), false, 0);
    }
    EXPECT_EQ(ProbeAction::runs()[1].targetType, 1);
    EXPECT_EQ(ProbeAction::runs()[1].targetId, strong->m_objectId);
    {
        engine::ScriptedRandom draws{0};
        // The scripted draw is 0 as before, yet the target is now the creature with 30 HP and not
        // the one in slot 0.
        run(R"(<ParticularCastSpell type="1"/>)", 0, caster.get(), false, 0);
    }
    EXPECT_EQ(ProbeAction::runs()[2].targetId, weak->m_objectId);
}

TEST_F(ControlActionsTest, AutomaticSummonCastNeedsAFreeSlot) {
    ProbeAction::install();
    m_tables->addSkill(R"(<skill id="32" cast_type="sommon"><Active><Probe/></Active></skill>)");
    m_tables->addSkill(R"(<skill id="33" cast_type="none"><Active><Probe/></Active></skill>)");
    auto caster = place(1, 1);
    caster->equipSkillById(32, 0);
    run("<RadomCastSpell/>", 0, caster.get(), false, 64);
    ASSERT_EQ(ProbeAction::runs().size(), 1u);
    // For a summoning skill the target id is a slot: the caster stands in slot 1, so slot 0 is the
    // first free one.
    EXPECT_EQ(ProbeAction::runs()[0].targetId, 0);
    EXPECT_EQ(ProbeAction::runs()[0].targetType, 64);
    for (int slot : {0, 2, 3}) place(1, slot);
    // With slots 0, 2 and 3 filled as well, no cast happens and the number of runs stays at 1.
    run("<RadomCastSpell/>", 0, caster.get(), false, 64);
    EXPECT_EQ(ProbeAction::runs().size(), 1u);
    caster->uneuipAllSkill();
    caster->equipSkillById(33, 0);
    run("<RadomCastSpell/>", 0, caster.get(), false, 5);
    ASSERT_EQ(ProbeAction::runs().size(), 2u);
    // A skill of cast type none is aimed at the caster's own hero, and the target type passed in
    // goes through unchanged.
    EXPECT_EQ(ProbeAction::runs()[1].targetId, m_hero1->m_objectId);
    EXPECT_EQ(ProbeAction::runs()[1].targetType, 5);
}

TEST_F(ControlActionsTest, AutomaticCastThatCastsItselfStopsAfterAFewNestings) {
    // The skill's sole effect is to cast a random skill of its owner, who has just this one, so
    // each cast leads to the next. Without a limit on nesting the recursion would exhaust the
    // stack.
    m_tables->addSkill(R"(<skill id="34" cast_type="none"><Active><RadomCastSpell/></Active></skill>)");
    auto caster = place(1, 0);
    caster->equipSkillById(34, 0);
    // The capture must exist before the run, or the message about nested casts would be missed.
    engine::LogCapture log;
    m_recorder.clear();
    run("<RadomCastSpell/>", 0, caster.get(), false, 0);
    size_t casts = m_recorder.all<NTF_UseSkill>().size();
    EXPECT_GE(casts, 1u);
    // The bound is loose on purpose: the exact nesting limit may change, as long as it stays small
    // and at least one cast goes through.
    EXPECT_LE(casts, 8u);
    EXPECT_TRUE(log.contains("castAutomatically: casts nested"));
}
