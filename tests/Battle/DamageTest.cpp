/*
 * Checks how a blow is altered on its way to a unit's HP and which reactions follow. `hit` calls
 * `beAttack` directly, so a case can choose source, damage type and deferral; the later cases go
 * through `attack`, which adds target choice, trample, splash, healing and on-hit effects. Results
 * are read from the units' HP and from the events in the recorder. The closing cases let reactions
 * on both sides meet and check that the exchange ends. Random outcomes are fixed by a
 * ScriptedRandom that must stay in scope during the blow.
 */
#include <gtest/gtest.h>

#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"

// Side 1's creature attacks side 2's creature unless a case says otherwise.
class DamageTest : public BattleFixture {
protected:
    void SetUp() override {
        m_attacker = place(1, 0, 20, 100);
        m_victim = place(2, 0, 15, 100);
    }
    void hold(const std::shared_ptr<Creature>& unit, int effectId, int isBuff = 1) {
        // The effect is registered only once, so `isBuff` has no influence if the id is already in
        // the tables. A value of 1 makes a buff, 2 a debuff.
        if (!m_tables->effect(effectId)) m_tables->addPlainEffect(effectId, 3, 1, isBuff);
        unit->addEffect(effectId, m_hero1.get(), nullptr);
    }
    std::vector<int> triggered() const {
        std::vector<int> ids;
        for (const auto& event : m_recorder.all<NTF_TrigerEffect>()) ids.push_back(event->effectId);
        return ids;
    }
    bool fired(int effectId) const {
        auto ids = triggered();
        return std::find(ids.begin(), ids.end(), effectId) != ids.end();
    }
    int hit(int damage, int source = 0, int type = 0, bool defer = false) {
        // Clearing first limits `fired` and the event checks to this blow. The return value is the
        // overflow, the damage beyond what the victim's HP could take.
        m_recorder.clear();
        return m_victim->beAttack(m_attacker->m_objectId, damage, source, 0, type, defer);
    }

    std::shared_ptr<Creature> m_attacker;
    std::shared_ptr<Creature> m_victim;
};

TEST_F(DamageTest, DodgedPlainAttackPostsNothing) {
    m_victim->m_dodgeChance = 50;
    // A draw of 10 is below the chance of 50, so the blow is dodged.
    engine::ScriptedRandom draws{10};
    EXPECT_EQ(hit(40), 0);
    EXPECT_EQ(m_victim->m_hp, 100);
    EXPECT_TRUE(m_recorder.m_events.empty());
    hit(40, 1);  // a skill hit is never dodged
    EXPECT_EQ(m_victim->m_hp, 60);
}

TEST_F(DamageTest, FireArmourThatKillsTheAttackerCancelsTheBlow) {
    m_victim->m_fireArmor = 10;
    m_attacker->m_hp = 5;
    EXPECT_EQ(hit(40), 0);
    EXPECT_EQ(m_victim->m_hp, 100);
    EXPECT_LE(m_attacker->m_hp, 0);
    // The armour burns before the blow lands: 10 damage against 5 HP kills the attacker, and the
    // victim loses nothing.
    EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u);
    m_attacker->m_hp = 50;
    hit(40, 1);  // armours answer plain attacks only
    EXPECT_EQ(m_attacker->m_hp, 50);
}

TEST_F(DamageTest, PipelineCases) {
    // The three rates are percentages. `reported` is the damage in EV_Attack, shield part
    // included; `overflow` is what `beAttack` returns.
    struct Row {
        const char* name;
        int damage, type;
        int hp, shield, takeRate, fireRate, physicalRate;
        int hpAfter, shieldAfter, reported, overflow;
    };
    // Two rows need tracing. Take rate: the shield absorbs 10 of 40, half of the remaining 30
    // costs 15 HP, and 10 + 15 = 25 is reported. Fire overflow: 30 at 50 percent is 15 against 10
    // HP; the excess of 5 is converted back to damage before the rate, so 10 is returned.
    const Row rows[] = {
        {"plain", 30, 0, 100, 0, 100, 100, 100, 70, 0, 30, 0},
        {"shield 30 against 50", 50, 0, 100, 30, 100, 100, 100, 80, 0, 50, 0},
        {"shield holds", 20, 0, 100, 30, 100, 100, 100, 100, 10, 20, 0},
        {"take rate halves the loss only", 40, 0, 100, 10, 50, 100, 100, 85, 0, 25, 0},
        {"fire overflow", 30, 2, 10, 0, 100, 50, 100, -5, 0, 15, 10},
        {"no fire rate", 30, 2, 10, 0, 100, 0, 100, 10, 0, 0, 0},
        {"physical overflow", 130, 0, 100, 0, 100, 100, 100, -30, 0, 130, 30},
        {"half physical", 130, 0, 100, 0, 100, 100, 50, 35, 0, 65, 0},
        {"no physical rate", 50, 0, 10, 0, 100, 100, 0, 10, 0, 0, 0},
        {"untyped ignores rates", 30, 3, 10, 0, 100, 0, 0, -20, 0, 30, 20},
    };
    for (const auto& row : rows) {
        m_victim->m_hp = row.hp;
        m_victim->m_addHp = row.shield;
        m_victim->m_damage_take_rate = row.takeRate;
        m_victim->m_fireDamageRate = row.fireRate;
        m_victim->m_physicalDamageRate = row.physicalRate;
        m_victim->m_reborn = 0;
        // Source 1 keeps dodge and the armours out of the way, and the deferral lets HP stay below
        // zero without the death being handled.
        EXPECT_EQ(hit(row.damage, 1, row.type, true), row.overflow) << row.name;
        EXPECT_EQ(m_victim->m_hp, row.hpAfter) << row.name;
        EXPECT_EQ(m_victim->m_addHp, row.shieldAfter) << row.name;
        auto event = m_recorder.last<EV_Attack>();
        ASSERT_TRUE(event) << row.name;
        EXPECT_EQ(event->damage, row.reported) << row.name;
        EXPECT_EQ(event->targetHp, row.hpAfter) << row.name;
        EXPECT_EQ(event->shieldLeft, row.shieldAfter) << row.name;
    }
}

TEST_F(DamageTest, TypeRateNotices) {
    hold(m_victim, 13);
    hold(m_victim, 26);
    hold(m_victim, 31);
    struct Row {
        int rate, loss;
        bool fires13, fires26;
    };
    // Effect 13 answers a fire rate of 1 or less and effect 26 the rates from 2 to 98; at 99 both
    // stay silent. A negative rate costs no HP and does not heal.
    for (const Row& row : {Row{1, 1, true, false}, Row{0, 0, true, false}, Row{-20, 0, true, false},
                           Row{2, 2, false, true}, Row{98, 98, false, true}, Row{99, 99, false, false}}) {
        // Refilled far above the possible loss, so that no row ends in a death.
        m_victim->m_hp = 1000;
        m_victim->m_fireDamageRate = row.rate;
        hit(100, 1, 2, true);
        EXPECT_EQ(1000 - m_victim->m_hp, row.loss) << "rate " << row.rate;
        EXPECT_EQ(fired(13), row.fires13) << "rate " << row.rate;
        EXPECT_EQ(fired(26), row.fires26) << "rate " << row.rate;
    }
    m_victim->m_physicalDamageRate = 0;
    hit(10, 1, 0, true);
    EXPECT_TRUE(fired(31));
}

TEST_F(DamageTest, CriticalBlockInvincibleAndConstantHp) {
    m_attacker->m_criticleChance = 30;
    {
        engine::ScriptedRandom draws{29};
        hit(21);
        // The draw of 29 is under the chance of 30; the critical blow is one and a half times 21,
        // cut down to 31.
        EXPECT_EQ(m_victim->m_hp, 100 - 31);
    }
    m_attacker->m_criticleChance = 0;
    m_victim->m_hp = 100;
    // The block value acts as a ceiling: a blow of 40 costs 15 HP, not 25. Those 15 are added to
    // `m_blockedTotal`, and once the total exceeds `m_invincible` no HP is lost.
    m_victim->m_damageBlock = 15;
    m_victim->m_invincible = 20;
    hit(40);
    EXPECT_EQ(m_victim->m_hp, 85);
    hit(40);
    EXPECT_EQ(m_victim->m_hp, 85);  // blocked total 30 is above 20
    EXPECT_EQ(m_victim->m_blockedTotal, 30);
    m_victim->m_damageBlock = 0;
    m_victim->m_constHP = 1;
    hit(40);
    EXPECT_EQ(m_victim->m_hp, 85);
    hit(40, 2, 0);  // the steps of a known attacker only
    EXPECT_EQ(m_victim->m_hp, 85);
    // The id 999 matches none of the placed units, so `m_constHP`, though still set, does not stop
    // the 40.
    m_victim->beAttack(999, 40, 0, 0, 0, true);
    EXPECT_EQ(m_victim->m_hp, 45);
}

TEST_F(DamageTest, MaxHpBonusAndAloneRate) {
    m_attacker->m_damageAddMaxHp = 10;
    hit(20);
    // The bonus is 10 percent of a max HP of 100, so the blow of 20 becomes 30.
    EXPECT_EQ(m_victim->m_hp, 70);
    m_attacker->m_damageAddMaxHp = 0;
    m_victim->m_hp = 100;
    m_victim->m_aloneDamageRate = 50;
    hit(20);
    EXPECT_EQ(m_victim->m_hp, 80);  // a team mate alive: no extra
    m_victim->m_hp = 0;
    m_victim->m_addHp = 100;
    auto& alone = *m_victim;
    alone.m_hp = 100;
    // Emptying the list makes the victim count as alone; the fixture's pointer keeps the object
    // alive. The blow rises to 30, and the shield takes it in full.
    m_battle->getTeam(2)->m_creatures.clear();
    hit(20);
    EXPECT_EQ(m_victim->m_hp, 100);
    EXPECT_EQ(m_victim->m_addHp, 70);
}

TEST_F(DamageTest, GuardTakesHalfAndTheVictimLosesHalf) {
    auto guard = place(2, 1, 10, 100);
    hold(guard, 11);
    hit(41);
    // Integer division: both lose 41 / 2 = 20 and the odd point vanishes.
    EXPECT_EQ(m_victim->m_hp, 80);
    EXPECT_EQ(guard->m_hp, 80);
    hold(m_victim, 11);
    hit(40);  // a guard is not guarded
    EXPECT_EQ(m_victim->m_hp, 40);
}

TEST_F(DamageTest, TheFirstLivingGuardInSlotOrderTakesTheShare) {
    auto fallen = place(2, 1, 10, 100);
    auto first = place(2, 2, 10, 100);
    auto second = place(2, 3, 10, 100);
    for (const auto& guard : {fallen, first, second}) hold(guard, 11);
    fallen->m_hp = 0;
    hit(40);
    // The fallen guard in slot 1 is passed over, slot 2 takes the 20, and the guard behind it is
    // not called on.
    EXPECT_EQ(m_victim->m_hp, 80);
    EXPECT_EQ(first->m_hp, 80);
    EXPECT_EQ(second->m_hp, 100);
    EXPECT_EQ(fallen->m_hp, 0);
}

TEST_F(DamageTest, SoulLinkSharesWithTheTeam) {
    auto mate = place(2, 1, 10, 100);
    m_victim->m_soulLink = 1;
    hit(60);
    // The hero counts as a member too: 60 is split among victim, mate and hero.
    EXPECT_EQ(m_victim->m_hp, 80);
    EXPECT_EQ(mate->m_hp, 80);
    EXPECT_EQ(m_hero2->m_hp, m_hero2->getMaxHp() - 20);
}

TEST_F(DamageTest, PainReflexHitsEveryEnemyUnit) {
    m_victim->m_painReflex = 50;
    m_victim->m_addHp = 10;
    int heroHp = m_hero1->m_hp;
    hit(50);
    // The reflex counts the HP really lost: the shield takes 10 of 50, and half of the remaining
    // 40 goes to both enemy units in full, not divided between them.
    EXPECT_EQ(m_attacker->m_hp, 80);
    EXPECT_EQ(m_hero1->m_hp, heroHp - 20);
}

TEST_F(DamageTest, DeathTouchExplodesAtTheEnemyMaster) {
    m_victim->m_deathTouch = 50;
    m_victim->m_ad = 20;
    m_victim->m_hp = 30;
    int masterHp = m_hero1->m_hp;
    hit(10, 1, 5, true);
    EXPECT_EQ(m_hero1->m_hp, masterHp - 20);
    // The blow alone would leave 20 HP; the explosion adds 9999 to the same hit, so the event
    // reports the sum.
    EXPECT_EQ(m_victim->m_hp, 20 - 9999);
    EXPECT_EQ(m_recorder.last<EV_Attack>()->damage, 10 + 9999);
}

TEST_F(DamageTest, RebornRevivesOnceAtFullHp) {
    // The property comes from an effect, not from a direct assignment, so the case can check that
    // the revival uses up the effect along with the field.
    m_tables->addEffect(
        R"(<effect id="410" m_duration="-1"><Active><AddProperty name="m_reborn" value="1"/></Active></effect>)");
    m_victim->addEffect(410, m_hero2.get(), nullptr);
    ASSERT_EQ(m_victim->m_reborn, 1);
    m_victim->m_hp = 10;
    hit(50);
    EXPECT_EQ(m_victim->m_hp, 100);
    // The event already carries the restored HP, and no death is posted for this blow.
    EXPECT_EQ(m_recorder.last<EV_Attack>()->targetHp, 100);
    EXPECT_FALSE(m_recorder.last<EV_CreatureDie>());
    EXPECT_EQ(m_victim->m_reborn, 0);
    EXPECT_FALSE(m_victim->findEffect(410));
    hit(150);
    EXPECT_TRUE(m_recorder.last<EV_CreatureDie>());
}

TEST_F(DamageTest, CounterAttackEvenAfterADeferredDeath) {
    m_victim->m_swardStome = 100;
    hit(150, 0, 0, true);
    EXPECT_LE(m_victim->m_hp, 0);
    EXPECT_FALSE(m_recorder.last<EV_CreatureDie>());
    // The counter uses the victim's attack: 100 percent of 15, dealt although its HP is already
    // below zero.
    EXPECT_EQ(m_attacker->m_hp, 85);
    hit(10, 1, 0, true);  // skills are not countered
    EXPECT_EQ(m_attacker->m_hp, 85);
}

TEST_F(DamageTest, SwordArmourReflectsAShare) {
    m_victim->m_swardArmor = 50;
    hit(30);
    // Half of 30 comes back, yet the victim still loses the full 30: the armour reflects without
    // reducing.
    EXPECT_EQ(m_attacker->m_hp, 85);
    EXPECT_EQ(m_victim->m_hp, 70);
}

TEST_F(DamageTest, FireComboAddsItsEffect) {
    // The combo looks up effect 2081, which must be in the tables before the fire hit can add it.
    m_tables->addPlainEffect(2081, 2, 3);
    m_victim->m_fireCombo = 1;
    hit(10, 1, 2);
    EXPECT_TRUE(m_victim->findEffect(2081));
}

TEST_F(DamageTest, AttackerWithEffect23DealsDeathDamage) {
    hold(m_attacker, 23);
    m_victim->m_deathDamageRate = 50;
    hit(40, 1, 0);
    // A blow of type 0 would use the physical rate; effect 23 makes the death rate apply instead,
    // and 50 percent of 40 is 20.
    EXPECT_EQ(m_victim->m_hp, 80);
}

TEST_F(DamageTest, RageRunsOnPositiveDamage) {
    auto doc =
        FakeTables::parse(R"(<c><rageAbility><AddProperty name="m_attackAdd" value="3"/></rageAbility></c>)");
    m_victim->import(doc->RootElement());
    // A blow of 0 does not set off the rage ability; the next one, of 5, does.
    hit(0);
    EXPECT_EQ(m_victim->m_attackAdd, 0);
    hit(5);
    EXPECT_EQ(m_victim->m_attackAdd, 3);
}

// ---- attack and attackOne ----

TEST_F(DamageTest, AttackWithoutDamageDoesNothing) {
    m_tables->addEffect(R"(<effect id="60" m_duration="3" removeWhenAttack="1"/>)");
    m_attacker->addEffect(60, m_hero1.get(), nullptr);
    m_attacker->m_ad = 0;
    m_attacker->attack(m_victim, false);
    // With no attack value the call ends before effects marked `removeWhenAttack` are dropped.
    EXPECT_TRUE(m_attacker->findEffect(60));
    m_attacker->m_ad = 5;
    m_attacker->attack(m_victim, false);
    EXPECT_FALSE(m_attacker->findEffect(60));
    EXPECT_EQ(m_victim->m_hp, 95);
}

TEST_F(DamageTest, TrampleCarriesTheRestToTheMaster) {
    m_attacker->m_ad = 40;
    m_attacker->m_tramp = 1;
    m_victim->m_hp = 10;
    m_victim->m_addHp = 5;
    int masterHp = m_hero2->m_hp;
    m_attacker->attack(m_victim, true);
    auto hits = m_recorder.all<EV_Attack>();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0]->targetId, m_victim->m_objectId);
    EXPECT_EQ(hits[0]->damage, 40);
    EXPECT_EQ(hits[1]->targetId, m_hero2->m_objectId);
    // Shield 5 and HP 10 use up 15 of the 40; the other 25 go to the master as a second hit, while
    // the first event still reports all 40.
    EXPECT_EQ(hits[1]->damage, 25);
    EXPECT_EQ(m_hero2->m_hp, masterHp - 25);
}

TEST_F(DamageTest, PierceHitsTheMasterUnlessShivered) {
    m_attacker->m_unBreakAble = 1;
    int masterHp = m_hero2->m_hp;
    m_attacker->attack(m_victim, false);
    // The piercing blow passes the creature by completely. With `m_shiver` and effect 32 on the
    // attacker, the creature is struck again.
    EXPECT_EQ(m_hero2->m_hp, masterHp - 20);
    EXPECT_EQ(m_victim->m_hp, 100);
    m_attacker->m_shiver = 1;
    hold(m_attacker, 32);
    m_attacker->attack(m_victim, false);
    EXPECT_EQ(m_victim->m_hp, 80);
}

TEST_F(DamageTest, SplashHitsTheTargetsTeamMates) {
    auto mate = place(2, 2, 5, 100);
    m_attacker->m_mutipleAttack = 50;
    m_attacker->attack(m_victim, false);
    EXPECT_EQ(m_victim->m_hp, 80);
    // The mate takes half of 20. A blow at the master does not splash, so the mate stays at 90
    // further down.
    EXPECT_EQ(mate->m_hp, 90);
    int masterHp = m_hero2->m_hp;
    m_attacker->attack(m_hero2, false);
    EXPECT_EQ(m_hero2->m_hp, masterHp - 20);
    EXPECT_EQ(mate->m_hp, 90);
}

TEST_F(DamageTest, DeviousStrikesTheWeakest) {
    auto weak = place(2, 2, 5, 100);
    weak->m_hp = 40;
    m_attacker->m_deviousAttack = 1;
    m_attacker->m_damageAddLossHp = 50;
    m_attacker->attack(m_victim, false);
    // The creature with the least HP replaces the chosen target. It has lost 60, and half of that
    // is added to the 20.
    EXPECT_EQ(weak->m_hp, 40 - 20 - 30);
    EXPECT_EQ(m_victim->m_hp, 100);
    // With no creature left the blow goes to the master, although `m_victim` is still passed as
    // the target.
    m_battle->getTeam(2)->m_creatures.clear();
    int masterHp = m_hero2->m_hp;
    m_attacker->attack(m_victim, false);
    EXPECT_EQ(m_hero2->m_hp, masterHp - 40);
}

TEST_F(DamageTest, OverkillAgainstADebuffedTarget) {
    m_attacker->m_overkill = 50;
    m_attacker->attack(m_victim, false);
    EXPECT_EQ(m_victim->m_hp, 80);
    hold(m_victim, 70, 2);
    m_attacker->attack(m_victim, false);
    // The bonus needs a debuff on the target: only now does 20 become 30.
    EXPECT_EQ(m_victim->m_hp, 50);
}

TEST_F(DamageTest, BloodPriceLifeDrawAndLifeLink) {
    m_attacker->m_attackCostMastBlood = 50;
    m_attacker->m_lifeDraw = 50;
    m_attacker->m_lifeLink = 100;
    m_attacker->m_hp = 50;
    m_hero1->m_hp = 100;
    m_attacker->attack(m_victim, false);
    // The master pays half of the 20 blow and gets all of it back through the life link, while the
    // attacker heals by half.
    EXPECT_EQ(m_hero1->m_hp, 100 - 10 + 20);
    EXPECT_EQ(m_attacker->m_hp, 60);
}

TEST_F(DamageTest, BuffStealTakesEveryBuff) {
    hold(m_victim, 81, 1);
    hold(m_victim, 82, 2);
    m_attacker->m_stealEffect = 1;
    m_attacker->attack(m_victim, false);
    EXPECT_TRUE(m_attacker->findEffect(81));
    EXPECT_FALSE(m_victim->findEffect(81));
    EXPECT_TRUE(m_victim->findEffect(82));
    hold(m_hero2, 83, 1);
    m_attacker->attack(m_hero2, false);
    // Buffs taken from a master go to the attacker's own master, not to the attacker.
    EXPECT_TRUE(m_hero1->findEffect(83));
}

TEST_F(DamageTest, OnAttackAndOnKillTables) {
    m_tables->addPlainEffect(91);
    m_tables->addPlainEffect(92);
    m_tables->addPlainEffect(93);
    // The entry holds a percent chance, a flag that spares roles, and the receiver: 2 for the
    // target, 1 for the attacker itself.
    m_attacker->m_attackEffects[91] = {30, false, 2};
    m_attacker->m_attackEffects[92] = {30, false, 1};
    m_attacker->m_killEffects[93] = {100, false, 1};
    {
        // Both chances are 30, so a draw of 29 succeeds and one of 30 fails. The inner scope ends
        // this script before the next one starts.
        engine::ScriptedRandom draws{29, 30};
        m_attacker->attack(m_victim, false);
    }
    EXPECT_TRUE(m_victim->findEffect(91));
    EXPECT_FALSE(m_attacker->findEffect(92));
    EXPECT_FALSE(m_attacker->findEffect(93));
    m_victim->m_hp = 5;
    engine::ScriptedRandom draws{0};
    m_attacker->attack(m_victim, false);
    // The kill table is consulted only when the target dies: 20 damage against 5 HP.
    EXPECT_TRUE(m_attacker->findEffect(93));
}

TEST_F(DamageTest, CreatureOnlyEntriesSpareRoles) {
    m_tables->addPlainEffect(94);
    m_attacker->m_attackEffects[94] = {100, true, 2};
    engine::ScriptedRandom draws{0};
    m_attacker->attack(m_hero2, false);
    EXPECT_FALSE(m_hero2->findEffect(94));
    m_attacker->attack(m_victim, false);
    EXPECT_TRUE(m_victim->findEffect(94));
}

// ---- reactions that could answer each other without end ----

TEST_F(DamageTest, MutualPainReflexAndSoulLinkEnd) {
    auto mate1 = place(1, 1, 10, 1000);
    auto mate2 = place(2, 1, 10, 1000);
    for (const auto& unit : {m_attacker, m_victim, mate1, mate2}) {
        unit->m_maxHpAdd = 1000;
        unit->m_hp = 1000;
        unit->m_painReflex = 50;
        unit->m_soulLink = 1;
    }
    m_hero1->m_painReflex = 50;
    m_hero2->m_painReflex = 50;
    hit(300);
    EXPECT_LT(m_victim->m_hp, 1000);
    EXPECT_LT(m_attacker->m_hp, 1000);
    // The bound stands for termination, not for an exact count: reflected and shared damage must
    // not set off further rounds without end.
    EXPECT_LT(m_recorder.all<EV_Attack>().size(), 40u);
}

TEST_F(DamageTest, GuardsAndReflectionsOnBothSidesEnd) {
    auto guard1 = place(1, 1, 10, 500);
    auto guard2 = place(2, 1, 10, 500);
    hold(guard1, 11);
    hold(guard2, 11);
    // Guards carry the same reactions as the units they protect, so a share passed to a guard
    // could start a chain of its own.
    for (const auto& unit : {m_attacker, m_victim, guard1, guard2}) {
        unit->m_painReflex = 100;
        unit->m_swardArmor = 100;
        unit->m_fireArmor = 1;
        unit->m_swardStome = 100;
    }
    hit(60);
    EXPECT_LT(m_victim->m_hp, 100);
    EXPECT_LT(m_recorder.all<EV_Attack>().size(), 40u);
}

TEST_F(DamageTest, RageDoesNotAnswerItsOwnHits) {
    const char* rage = R"(<c><rageAbility><Damage value="5" ragion="2"/></rageAbility></c>)";
    auto doc = FakeTables::parse(rage);
    m_hero1->import(doc->RootElement());
    m_hero2->import(doc->RootElement());
    m_hero1->m_hp = m_hero2->m_hp = 300;
    m_hero1->m_maxHpAdd = m_hero2->m_maxHpAdd = 0;
    m_hero2->beAttack(m_hero1->m_objectId, 10, 1, 0, 0, false);
    // Hero 2's rage hits hero 1, whose rage hits hero 2 once more; there it ends.
    EXPECT_EQ(m_hero1->m_hp, 295);
    EXPECT_EQ(m_hero2->m_hp, 285);
    EXPECT_EQ(m_recorder.all<EV_Attack>().size(), 3u);
}

TEST_F(DamageTest, ZeroHitReflectsNothing) {
    m_victim->m_painReflex = 100;
    m_victim->m_soulLink = 1;
    hit(0, 1);
    // The single event is the zero hit itself; neither the reflex nor the soul link adds another.
    EXPECT_EQ(m_recorder.all<EV_Attack>().size(), 1u);
}

TEST_F(DamageTest, LifeDrawAndLifeLinkHealFromTheBlowBeforeOverkill) {
    hold(m_victim, 70, 2);
    m_attacker->m_overkill = 100;
    m_attacker->m_lifeDraw = 50;
    m_attacker->m_lifeLink = 50;
    m_attacker->m_hp = 50;
    m_hero1->m_hp = 50;
    m_attacker->attack(m_victim, false);
    EXPECT_EQ(m_victim->m_hp, 60);  // the overkill doubled the 20 blow
    // Both heal by half of the plain 20, not of the doubled 40.
    EXPECT_EQ(m_attacker->m_hp, 60);
    EXPECT_EQ(m_hero1->m_hp, 60);
}
