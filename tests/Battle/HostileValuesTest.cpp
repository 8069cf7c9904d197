// Data files and duel opponents can carry any number; the battle's sums and
// products stay inside the int range instead of overflowing.
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"

using HostileValuesTest = BattleFixture;

TEST_F(HostileValuesTest, PropertyAddedFromHugeCasterValuesIsClampedAndUndone) {
    auto unit = place(1, 0);
    // The value alone is already INT_MAX; twice the caster's AP and the 150 percent rate push the
    // true result far above it, so the sum must clamp and not wrap.
    auto action = makeAction(R"(<AddProperty name="m_attackAdd" value="2147483647" apRate="2.0"/>)");
    SkillEffect effect;
    effect.m_casterAp = INT_MAX;
    effect.m_effectRate = 150;
    SkillActionContex ctx{2, nullptr, &effect, nullptr};
    action->exec(unit.get(), ctx, 0, 0, false);
    EXPECT_EQ(unit->m_attackAdd, INT_MAX);
    // A second run has no room left to add anything. One undo must still bring the bonus back to
    // exactly zero, so the action may count only what it really added.
    action->exec(unit.get(), ctx, 0, 0, false);
    action->exec(unit.get(), ctx, 0, 0, true);
    EXPECT_EQ(unit->m_attackAdd, 0);

    // A huge negative rate drives the bonus to INT_MIN. Its opposite, 2147483648, does not fit an
    // int, so the undo gives back at most INT_MAX: -2147483648 + 2147483647 = -1.
    effect.m_effectRate = INT_MIN;
    action->exec(unit.get(), ctx, 0, 0, false);
    EXPECT_EQ(unit->m_attackAdd, INT_MIN);
    action->exec(unit.get(), ctx, 0, 0, true);
    EXPECT_EQ(unit->m_attackAdd, -1);  // INT_MIN cannot be given back in full
}

TEST_F(HostileValuesTest, EffectOfTheLowestDurationStillExpires) {
    // Counting down from INT_MIN has no lower value to go to. Unlike a duration of -1, which
    // lasts, this effect has to be gone after one round.
    m_tables->addPlainEffect(95, INT_MIN);
    auto unit = place(1, 0);
    unit->addEffect(95, m_hero1.get(), nullptr);
    ASSERT_TRUE(unit->findEffect(95));
    unit->onNextRound();
    EXPECT_FALSE(unit->findEffect(95));
}

TEST_F(HostileValuesTest, SpendingTheLowestAmountClampsTheMana) {
    m_hero1->m_mana[Role::s_red] = 5;
    // Spending a negative amount is a gain: 5 + 2147483648 is beyond the range and stops at
    // INT_MAX.
    m_hero1->useMana(Role::s_red, INT_MIN);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), INT_MAX);
    m_hero1->m_mana[Role::s_red] = INT_MAX;
    // With m_manaMass set, spending mana also costs the hero HP, and that product has to stay in
    // range as well.
    m_hero1->m_manaMass = INT_MAX;
    int hp = m_hero1->m_hp;
    m_hero1->useMana(Role::s_red, INT_MAX);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 0);
    EXPECT_LT(m_hero1->m_hp, hp);
}

TEST_F(HostileValuesTest, DamageScaledByHugeManaIsClamped) {
    auto victim = place(2, 0, 10, 100);
    // Mana, AP and base value are all at the top of the range, so neither the single terms nor
    // their sum may wrap.
    for (int colour : Role::s_manaColours) m_hero1->m_mana[colour] = INT_MAX;
    Skill skill;
    skill.m_notedAp = INT_MAX;
    SkillActionContex ctx{1, &skill, nullptr, nullptr};
    auto action = makeAction(R"(<Damage value="2147483647" manaRate="1.0" apRate="1.0"/>)");
    // The value shown for the action must clamp just like the damage it deals.
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), ctx, 1), INT_MAX);
    m_recorder.clear();
    action->exec(m_hero1.get(), ctx, 1, victim->m_objectId, false);
    auto hit = m_recorder.last<EV_Attack>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->targetId, victim->m_objectId);
    EXPECT_TRUE(victim->isDie());
}

TEST_F(HostileValuesTest, HitsOnUnitsOfExtremeHpAndShieldStayInRange) {
    struct Row {
        const char* name;
        int hp, shield, damage, attackerAd;
    };
    const Row rows[] = {
        {"lowest hit on the highest shield", -100, INT_MAX, INT_MIN, 10},
        {"highest hit on the lowest HP", INT_MIN + 5, 0, INT_MAX, 10},
        {"highest hit on the highest HP and shield", INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& row : rows) {
        auto attacker = place(1, 0, row.attackerAd, 100);
        auto victim = place(2, 0, 10, 100);
        attacker->m_tramp = 1;
        victim->m_hp = row.hp;
        victim->m_addHp = row.shield;
        // These fields enter further sums during a hit, so they start at the limit too. The rows
        // check that a hit is recorded, not its exact size.
        victim->m_damageBlock = INT_MAX;
        victim->m_blockedTotal = INT_MAX;
        victim->m_deathTouch = INT_MAX;
        m_recorder.clear();
        victim->beAttack(attacker->m_objectId, row.damage, 0, 0, 5, true);
        // Sends the victim through the regular attack as well, where the damage comes from the
        // attacker and not from the row.
        attacker->attack(victim, true);
        EXPECT_FALSE(m_recorder.all<EV_Attack>().empty()) << row.name;
        // Frees the slots, because the next row places its units at the same positions.
        m_battle->getTeam(1)->m_creatures.clear();
        m_battle->getTeam(2)->m_creatures.clear();
    }
}

TEST_F(HostileValuesTest, HealsOfExtremeAmountsAndRatesStayInRange) {
    struct Row {
        const char* name;
        int hp, amount, healRate, gained;
    };
    const Row rows[] = {
        {"highest amount at the highest rate", 10, INT_MAX, INT_MAX, INT_MAX},
        {"lowest amount at the highest rate", 10, INT_MIN, INT_MAX, INT_MIN},
        {"highest amount on the highest HP", INT_MAX, INT_MAX, 100, INT_MAX},
    };
    for (const auto& row : rows) {
        auto unit = place(1, 0, 10, 100);
        // Lifts the maximum HP so that large heals are not simply cut off at 100.
        unit->m_maxHpAdd = INT_MAX;
        unit->m_hp = row.hp;
        unit->m_healRate = row.healRate;
        m_recorder.clear();
        unit->heal(row.amount, unit->m_objectId, 0, 0);
        auto event = m_recorder.last<EV_Attack>();
        ASSERT_TRUE(event) << row.name;
        // A heal is reported as its negated gain, but INT_MIN has no positive counterpart, so that
        // row expects INT_MAX.
        EXPECT_EQ(event->damage, row.gained == INT_MIN ? INT_MAX : -row.gained) << row.name;
        // For the lowest amount this is 10 + INT_MIN = -2147483638, which is below the maximum HP
        // and kept as it is.
        EXPECT_EQ(unit->m_hp, std::min(saturatedAdd(row.hp, row.gained), unit->getMaxHp())) << row.name;
        m_battle->getTeam(1)->m_creatures.clear();
    }
}
