/*
 * Follows an effect on a unit through application, stacking, ageing, per-round actions, expiry and
 * removal, and also covers healing, death and awake abilities. The tests drive one unit directly:
 * onNextRound ages the timers and regenerates HP, while onNextActionPerRound is a separate call
 * that runs the per-round actions. Where a stat change would not tell enough, the effect carries a
 * Probe action, whose log shows how often it ran and how often it was undone.
 */
#include <gtest/gtest.h>

#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"

namespace {
// Adds 5 attack per run, so m_attackAdd divided by 5 tells how many runs are in force.
const char* kAddAttack = R"(<Active><AddProperty name="m_attackAdd" value="5"/></Active>)";
const char* kProbeActive = "<Active><Probe/></Active>";
const char* kProbePerRound = "<ActivePerRound><Probe/></ActivePerRound>";
}  // namespace

class EffectTest : public BattleFixture {
protected:
    void SetUp() override {
        // The probe is installed before a test imports XML that names it.
        ProbeAction::install();
        m_unit = place(2, 0);
    }
    std::shared_ptr<Creature> m_unit;
};

TEST_F(EffectTest, CappedEffectIsRenewedNotStrengthened) {
    // The cap is one stack. Two rounds bring the timer from 3 to 1, and the next application sets
    // it back to 3 without a second stack or another 5 attack.
    m_tables->addPlainEffect(50, 3, 1, 1, kAddAttack);
    m_unit->addEffect(50, m_hero1.get(), nullptr);
    m_unit->onNextRound();
    m_unit->onNextRound();
    ASSERT_EQ(m_unit->findEffect(50)->m_timers, std::list<int>{1});
    m_unit->addEffect(50, m_hero1.get(), nullptr);
    auto effect = m_unit->findEffect(50);
    EXPECT_EQ(effect->m_timers, std::list<int>{3});
    EXPECT_EQ(effect->m_stacks, 1);
    EXPECT_EQ(m_unit->m_attackAdd, 5);
    EXPECT_EQ(m_recorder.last<NTF_AddEffect>()->stacks, 1);
}

TEST_F(EffectTest, StacksRunActiveActionsOncePerStackAndAgeTogether) {
    m_tables->addPlainEffect(51, 2, 3, 1, kAddAttack);
    // Three applications under a cap of 3 give three timers of 2 and 3 x 5 = 15 attack.
    for (int i = 0; i < 3; ++i) m_unit->addEffect(51, m_hero1.get(), nullptr);
    auto effect = m_unit->findEffect(51);
    EXPECT_EQ(effect->m_stacks, 3);
    EXPECT_EQ(m_unit->m_attackAdd, 15);
    m_unit->onNextRound();
    EXPECT_EQ(effect->m_timers, (std::list<int>{1, 1, 1}));
    m_unit->addEffect(51, m_hero1.get(), nullptr);  // at the cap: renews the oldest
    // The renewed timer moves to the back of the list. Its stack already gave its bonus, so the
    // attack stays at 15.
    EXPECT_EQ(effect->m_timers, (std::list<int>{1, 1, 2}));
    EXPECT_EQ(m_unit->m_attackAdd, 15);
    // Two timers reach zero and expire while the third goes from 2 to 1, so the same effect object
    // lives on with one stack.
    m_unit->onNextRound();
    EXPECT_EQ(m_unit->findEffect(51), effect);
    EXPECT_EQ(effect->m_stacks, 1);
    EXPECT_EQ(m_unit->m_attackAdd, 0);  // the first undo takes back everything the action added
}

TEST_F(EffectTest, ExpiryOfOneStackUndoesOnceAndStripsTheRest) {
    m_tables->addPlainEffect(52, 1, 2, 1, std::string(kProbeActive) + kProbePerRound);
    m_unit->addEffect(52, m_hero1.get(), nullptr);
    // Changing the duration between the applications gives timers of 1 and 3, so the next round
    // expires exactly one stack.
    m_unit->findEffect(52)->m_duration = 3;
    m_unit->addEffect(52, m_hero1.get(), nullptr);
    EXPECT_EQ(ProbeAction::count(false), 2);
    m_recorder.clear();
    m_unit->onNextRound();
    auto removed = m_recorder.last<NTF_RemoveEffect>();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->effectId, 52);
    EXPECT_EQ(removed->stacks, 1);
    // The undo runs once for the expired stack; the stack that stays does not trigger another.
    EXPECT_EQ(ProbeAction::count(true), 1);
    m_unit->addEffect(52, m_hero1.get(), nullptr);
    // Two Active runs from before plus one per-round run make three. The new application ran no
    // Active action, and the per-round list runs once although there are two stacks.
    m_unit->onNextActionPerRound();
    EXPECT_EQ(ProbeAction::count(false), 3);  // per-round actions stay; Active ones are gone
    EXPECT_EQ(m_unit->findEffect(52)->m_stacks, 2);
}

TEST_F(EffectTest, EffectWithoutDurationNeverExpires) {
    // The timer starts at -1 and keeps counting down, reaching -6 after five rounds, so a timer
    // below zero does not by itself mean expiry.
    m_tables->addPlainEffect(53, -1);
    m_unit->addEffect(53, m_hero1.get(), nullptr);
    for (int i = 0; i < 5; ++i) m_unit->onNextRound();
    ASSERT_TRUE(m_unit->findEffect(53));
    EXPECT_EQ(m_unit->findEffect(53)->m_timers, std::list<int>{-6});
}

TEST_F(EffectTest, StunnedHolderSkipsPerRoundActions) {
    m_tables->addPlainEffect(54, 3, 1, 2, kProbePerRound);
    m_unit->addEffect(54, m_hero1.get(), nullptr);
    m_unit->onNextActionPerRound();
    EXPECT_EQ(ProbeAction::runs().size(), 1u);
    EXPECT_EQ(ProbeAction::runs()[0].kind, 2);
    // The flag is set directly, without a stun effect. The run count then has to stay at 1.
    m_unit->m_isStun = 1;
    m_unit->onNextActionPerRound();
    EXPECT_EQ(ProbeAction::runs().size(), 1u);
}

TEST_F(EffectTest, MagicResistRefusesDebuffsButTakesBuffs) {
    m_tables->addPlainEffect(7, 3, 3, 2);
    m_tables->addPlainEffect(8, 3, 3, 1);
    m_tables->addPlainEffect(110, 3);
    m_tables->addPlainEffect(1001, 3);
    // These go on before the resistance is set, so that effect 7 has one stack to compare with and
    // effects 110 and 1001 are in place when the debuff is refused.
    m_unit->addEffect(7, m_hero1.get(), nullptr);
    m_unit->addEffect(110, m_hero1.get(), nullptr);
    m_unit->addEffect(1001, m_hero1.get(), nullptr);
    m_unit->m_magic_risist = 1;
    m_recorder.clear();
    // Effect 7 could hold three stacks, so staying at one shows a refusal and not the cap. The
    // refusal announces effect 110, removes effect 1001 and sends no NTF_AddEffect.
    m_unit->addEffect(7, m_hero1.get(), nullptr);
    EXPECT_EQ(m_unit->findEffect(7)->m_stacks, 1);
    EXPECT_FALSE(m_unit->findEffect(1001));
    ASSERT_TRUE(m_recorder.last<NTF_TrigerEffect>());
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 110);
    EXPECT_FALSE(m_recorder.last<NTF_AddEffect>());
    m_unit->addEffect(8, m_hero1.get(), nullptr);
    EXPECT_TRUE(m_unit->findEffect(8));
}

TEST_F(EffectTest, HasteRemovesSummoningSickness) {
    m_tables->addPlainEffect(4, 1, 1, 2);
    m_tables->addPlainEffect(2, 1);
    m_tables->addPlainEffect(9, 2);
    m_unit->addEffect(4, m_hero1.get(), nullptr);
    m_unit->addEffect(2, m_hero1.get(), nullptr);
    m_unit->m_hast = 1;
    m_recorder.clear();
    // Effect 9 is unrelated; applying it after the flag is set is what makes the unit drop effect
    // 4. The trigger event names effect 2, the removal event effect 4.
    m_unit->addEffect(9, m_hero1.get(), nullptr);
    EXPECT_FALSE(m_unit->findEffect(4));
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 2);
    EXPECT_EQ(m_recorder.last<NTF_RemoveEffect>()->effectId, 4);
}

TEST_F(EffectTest, CasterValuesAreNotedAtEveryApplication) {
    m_tables->addPlainEffect(55, 3, 2);
    m_hero1->m_skillEffectRate = 150;
    m_unit->addEffect(55, m_hero1.get(), nullptr);
    auto effect = m_unit->findEffect(55);
    EXPECT_EQ(effect->m_casterId, m_hero1->m_objectId);
    EXPECT_EQ(effect->m_casterAp, m_hero1->getAp());
    EXPECT_EQ(effect->m_effectRate, 150);
    // A second caster with 33 attack and 70 AP adds a stack to the same effect object. The caster
    // values are held once per effect, not per stack, so the latest caster replaces the first.
    auto other = place(1, 1, 33);
    other->m_ap = 70;
    m_unit->addEffect(55, other.get(), nullptr);
    EXPECT_EQ(effect->m_casterId, other->m_objectId);
    EXPECT_EQ(effect->m_casterAp, 70);
    EXPECT_EQ(effect->m_casterAd, 33);
    EXPECT_EQ(effect->m_effectRate, 100);
}

TEST_F(EffectTest, MissingCasterOrDataPostsNothing) {
    m_tables->addPlainEffect(56);
    // A null caster, an unknown effect id and the removal of an effect the unit does not hold each
    // have to pass without an event or a change.
    m_unit->addEffect(56, nullptr, nullptr);
    m_unit->addEffect(999, m_hero1.get(), nullptr);
    m_unit->removeEffect(56, true);
    EXPECT_TRUE(m_unit->m_effects.empty());
    EXPECT_TRUE(m_recorder.m_events.empty());
}

TEST_F(EffectTest, TemplateTimersAreCopied) {
    m_tables->addPlainEffect(57, 3, 1);
    auto tmpl = std::make_shared<SkillEffect>();
    // Two timers in the template make two stacks from a single application.
    tmpl->m_timers = {1, 2};
    m_unit->addEffect(57, m_hero1.get(), tmpl);
    EXPECT_EQ(m_unit->findEffect(57)->m_stacks, 2);  // a template may pass the cap
}

TEST_F(EffectTest, AttackRemovesOnlyAttackRemovedEffects) {
    m_tables->addEffect(R"(<effect id="60" m_duration="3" removeWhenAttack="1"/>)");
    m_tables->addPlainEffect(61);
    m_unit->addEffect(60, m_hero1.get(), nullptr);
    m_unit->addEffect(61, m_hero1.get(), nullptr);
    m_unit->onAttack();
    EXPECT_FALSE(m_unit->findEffect(60));
    EXPECT_TRUE(m_unit->findEffect(61));
    // Effect 61 survived the attack, so this removal must work without regard to removeWhenAttack.
    m_unit->removeAllEffect();
    EXPECT_TRUE(m_unit->m_effects.empty());
}

TEST_F(EffectTest, UnknownActionStopsTheEffectImport) {
    // The unknown Nope ends the import with 0. What was read before it stays, the name and the
    // first Probe; the second Probe and the death list after it are not read.
    auto doc = FakeTables::parse(
        R"(<effect id="70" m_name="Burn"><Active><Probe/><Nope/><Probe/></Active><DeathActive><Probe/></DeathActive></effect>)");
    SkillEffect effect;
    EXPECT_EQ(effect.import(doc->RootElement()), 0);
    EXPECT_EQ(effect.m_name, "Burn");
    EXPECT_EQ(effect.m_active.size(), 1u);
    EXPECT_TRUE(effect.m_deathActive.empty());
    // A null element is refused with the same 0.
    EXPECT_EQ(SkillEffect().import(nullptr), 0);
}

TEST_F(EffectTest, HealCases) {
    struct Row {
        const char* name;
        int hp, healRate, amount, hpAfter, reported;
    };
    // The rate is a percentage: 50 at 150 is 75, which fills the unit to 100 but is reported in
    // full as -75. For 15 at 50 the result 7.5 drops to 7, and a negative rate counts as zero
    // instead of hurting.
    const Row rows[] = {
        {"rate 150 is capped", 90, 150, 50, 100, -75},
        {"plain heal", 40, 100, 30, 70, -30},
        {"negative rate gains nothing", 40, -20, 30, 40, 0},
        {"half rate truncates", 40, 50, 15, 47, -7},
    };
    for (const auto& row : rows) {
        m_unit->m_hp = row.hp;
        m_unit->m_healRate = row.healRate;
        m_recorder.clear();
        // The 1 and the 77 are markers that must come back as the event's attacker id and skill
        // index.
        m_unit->heal(row.amount, 1, 1, 77);
        EXPECT_EQ(m_unit->m_hp, row.hpAfter) << row.name;
        auto event = m_recorder.last<EV_Attack>();
        ASSERT_TRUE(event) << row.name;
        EXPECT_EQ(event->damage, row.reported) << row.name;
        EXPECT_EQ(event->attackerId, 1) << row.name;
        EXPECT_EQ(event->skillIndex, 77) << row.name;
        EXPECT_EQ(event->targetHp, row.hpAfter) << row.name;
    }
}

TEST_F(EffectTest, RoundStartHealsByRegeneration) {
    m_unit->m_hp = 50;
    m_unit->m_hpReg = 20;
    m_unit->onNextRound();
    EXPECT_EQ(m_unit->m_hp, 70);
    // A unit at zero HP gets no regeneration, otherwise the 20 would bring it back up.
    m_unit->m_hp = 0;
    m_unit->onNextRound();
    EXPECT_EQ(m_unit->m_hp, 0);
}

TEST_F(EffectTest, UnitDiesOnce) {
    m_tables->addPlainEffect(80, 3, 1, 1, "<DeathActive><Probe/></DeathActive>");
    auto doc = FakeTables::parse("<c><deathAbility><Probe/></deathAbility></c>");
    m_unit->import(doc->RootElement());
    m_unit->addEffect(80, m_hero1.get(), nullptr);
    // Set after the effect was applied, so finding 130 on the effect later shows that dying writes
    // the unit's own rate over the caster's.
    m_unit->m_skillEffectRate = 130;
    m_unit->m_hp = 0;
    m_recorder.clear();
    // One probe sits in the effect's death list and one in the unit's death ability, which makes
    // two runs. The second call must add neither a run nor an event, and the ability list is empty
    // afterwards.
    m_unit->die();
    m_unit->die();
    EXPECT_EQ(ProbeAction::runs().size(), 2u);
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
    EXPECT_EQ(m_recorder.last<NTF_TrigerEffect>()->effectId, 80);
    EXPECT_EQ(m_unit->findEffect(80)->m_effectRate, 130);
    EXPECT_TRUE(m_unit->m_deathAbility.empty());
}

TEST_F(EffectTest, AwakeAbilityRunsAndIsUndone) {
    m_tables->addAwake(1201, 2,
                       R"(<awake><Active><AddProperty name="m_criticleChance" value="20" bShow="1"/></Active>
        <DeathActive><Probe/></DeathActive></awake>)");
    m_unit->m_creatureId = 1201;
    m_unit->activeAwakeEffect();
    EXPECT_EQ(m_unit->m_criticleChance, 0);  // no awakening, no ability
    // The table row is stored under creature 1201 and awakening 2, so both values must match
    // before the ability applies.
    m_unit->m_awake = 2;
    m_unit->activeAwakeEffect();
    EXPECT_EQ(m_unit->m_criticleChance, 20);
    // The key is the name of the property whose action has bShow set; trigerAwakeByKey compares
    // against it.
    EXPECT_EQ(m_unit->m_awakeKey, "m_criticleChance");
    EXPECT_EQ(m_unit->m_deathAbility.size(), 1u);
    m_unit->activeAwakeEffect();  // a second activation replaces the first
    // Staying at 20 and not reaching 40 shows that the first activation was undone before the
    // second ran.
    EXPECT_EQ(m_unit->m_criticleChance, 20);
    m_recorder.clear();
    // The first key matches and sends an event, the second does not, hence exactly one.
    m_unit->trigerAwakeByKey("m_criticleChance");
    m_unit->trigerAwakeByKey("m_dodgeChance");
    EXPECT_EQ(m_recorder.all<NTF_TrigerAwake>().size(), 1u);
    // Removal takes back the property. The death list keeps the two entries that the two
    // activations appended.
    m_unit->removeAwakeEffect();
    EXPECT_EQ(m_unit->m_criticleChance, 0);
    EXPECT_EQ(m_unit->m_deathAbility.size(), 2u);
}
