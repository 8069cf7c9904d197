/*
 * Builds battle actions from XML snippets, executes them and checks the HP they take or give, plus
 * the number and text they offer for a skill description. The fixture places two sides with known
 * attack and HP; `run` turns a snippet into an action and executes it with the stored skill
 * context, and `lost` reads the result back as missing HP. Cases about effects build their own
 * context instead. Since `lost` measures from max HP, a unit must start at full health for the
 * figure to equal the damage of one action.
 */
#include <gtest/gtest.h>

#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/ActionRunner.h"
#include "Battle/Support/BattleFixture.h"

// Hero 1 (side 1) acts; side 1 holds creature `m_own`, side 2 creatures
// `m_enemy` (type 3) and `m_other` (type 1).
class DamageActionsTest : public BattleFixture {
protected:
    void SetUp() override {
        m_own = place(1, 0, 10, 200);
        m_enemy = place(2, 0, 30, 200);
        m_enemy->m_type = 3;
        m_other = place(2, 1, 10, 200);
        // The bonus must be set before the HP is copied from `getMaxHp`; both heroes then start
        // full at 1000 and `lost` reads 0.
        for (Role* hero : {m_hero1.get(), m_hero2.get()}) {
            hero->m_maxHpAdd = 700;
            hero->m_hp = hero->getMaxHp();
        }
        m_skill.m_id = 301;
        m_skill.m_notedAp = 100;
        m_skill.m_notedAd = 40;
        // The leading 1 marks a skill as the origin and comes back as `source` in EV_Attack;
        // effect contexts use 2. The context points at `m_skill`, so both live in the fixture.
        m_ctx = {1, &m_skill, nullptr, nullptr};
    }
    void run(const std::string& xml, int targetId, Creature* unit = nullptr) {
        auto action = makeAction(xml);
        // A failed ASSERT leaves only this helper: the test is marked failed, but the lines after
        // the call still run.
        ASSERT_TRUE(action) << xml;
        action->exec(unit ? unit : m_hero1.get(), m_ctx, 1, targetId, false);
    }
    int lost(const std::shared_ptr<Creature>& unit) const { return unit->getMaxHp() - unit->m_hp; }

    std::shared_ptr<Creature> m_own, m_enemy, m_other;
    Skill m_skill;
    SkillActionContex m_ctx;
};

TEST_F(DamageActionsTest, DamageScalesAndPicksItsVictim) {
    run(R"(<Damage value="10" apRate="0.5" tAdRate="0.5"/>)", m_enemy->m_objectId);
    // Value 10, half of the noted AP of 100, and half of the target's own attack of 30 make 75.
    EXPECT_EQ(lost(m_enemy), 10 + 50 + 15);
    auto hit = m_recorder.last<EV_Attack>();
    EXPECT_EQ(hit->source, 1);
    EXPECT_EQ(hit->skillIndex, 301);
    // `ragion` overrides the target id: 1 strikes the acting side's hero and 2 the opposing hero,
    // even though a creature of the other side is passed.
    run(R"(<Damage value="7" ragion="1"/>)", m_enemy->m_objectId);
    EXPECT_EQ(lost(m_hero1), 7);
    run(R"(<Damage value="9" ragion="2"/>)", m_own->m_objectId);
    EXPECT_EQ(lost(m_hero2), 9);
    m_enemy->m_hp = 0;
    run(R"(<Damage value="5"/>)", m_enemy->m_objectId);  // dead units are still hit
    EXPECT_EQ(m_enemy->m_hp, -5);
}

TEST_F(DamageActionsTest, DamageWithManaAndTypes) {
    m_hero1->m_mana[Role::s_red] = 3;
    m_hero1->m_mana[Role::s_blue] = 2;
    run(R"(<Damage manaRate="0.1" type="2"/>)", m_enemy->m_objectId);
    // Red and blue mana are added up: 5 points at rate 0.1 on a noted AP of 100 give 50.
    EXPECT_EQ(lost(m_enemy), 50);
    auto action = makeAction(R"(<Damage value="4" apRate="0.5" tAdRate="0.5" manaRate="0.1"/>)");
    m_tables->setMessage("SkillEffDesc1", "Damage");
    EXPECT_EQ(action->getSkillEffDesc(1), "Damage");
    // The preview has no target, so `tAdRate` falls back on the noted AD: 0.5 of 40 is 20.
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 1), 50 + 20 + 4 + 50);
    EXPECT_EQ(action->getRowCount(), 1);
}

TEST_F(DamageActionsTest, DamageInAnEffectMultipliesByStacks) {
    SkillEffect effect;
    effect.m_id = 66;
    effect.m_stacks = 3;
    effect.m_casterAp = 100;
    SkillActionContex ctx{2, nullptr, &effect, nullptr};
    auto action = makeAction(R"(<Damage value="4" apRate="0.1"/>)");
    action->exec(m_enemy.get(), ctx, 0, 0, false);
    // AP now comes from the effect's caster value: 4 + 0.1 * 100 = 14, times 3 stacks = 42. The
    // unit passed to `exec` is itself the victim.
    EXPECT_EQ(lost(m_enemy), 3 * 14);
    EXPECT_EQ(m_recorder.last<EV_Attack>()->source, 2);
    EXPECT_EQ(m_recorder.last<EV_Attack>()->skillIndex, 66);
}

TEST_F(DamageActionsTest, DamageAllRegionsAndFilters) {
    struct Row {
        const char* name;
        const char* xml;
        bool hero1, own, hero2, enemy, other;
    };
    // The race filters weigh creatures only: hero 2 is hit under both `raceOnly` and `raceExcept`,
    // and it takes `creatureOnly` to spare him.
    const Row rows[] = {
        {"both sides by default", R"(<DamageAll value="10"/>)", true, true, true, true, true},
        {"own side", R"(<DamageAll value="10" ragion="1"/>)", true, true, false, false, false},
        {"enemy creatures only", R"(<DamageAll value="10" ragion="2" creatureOnly="1"/>)", false, false,
         false, true, true},
        {"race only", R"(<DamageAll value="10" ragion="2" raceOnly="3"/>)", false, false, true, true, false},
        {"race except", R"(<DamageAll value="10" ragion="2" raceExcept="3"/>)", false, false, true, false,
         true},
    };
    for (const auto& row : rows) {
        for (Creature* unit : {static_cast<Creature*>(m_hero1.get()), m_own.get(),
                               static_cast<Creature*>(m_hero2.get()), m_enemy.get(), m_other.get()}) {
            // Without this refill the losses of earlier rows would add up and the comparison with
            // exactly 10 would fail.
            unit->m_hp = unit->getMaxHp();
        }
        run(row.xml, 0);
        EXPECT_EQ(lost(m_hero1) == 10, row.hero1) << row.name;
        EXPECT_EQ(lost(m_own) == 10, row.own) << row.name;
        EXPECT_EQ(lost(m_hero2) == 10, row.hero2) << row.name;
        EXPECT_EQ(lost(m_enemy) == 10, row.enemy) << row.name;
        EXPECT_EQ(lost(m_other) == 10, row.other) << row.name;
    }
}

TEST_F(DamageActionsTest, DamageAllScalesByTargetHpAndEffectRate) {
    SkillEffect effect;
    effect.m_casterAp = 100;
    effect.m_effectRate = 150;
    effect.m_stacks = 1;
    SkillActionContex ctx{2, nullptr, &effect, nullptr};
    auto action = makeAction(R"(<DamageAll value="10" apRate="0.1" targetMaxhpRate="0.1" ragion="2"/>)");
    action->exec(m_hero1.get(), ctx, 0, 0, false);
    // The HP share follows the victim's max HP, 20 of 200 here and 100 of 1000 for the hero; the
    // effect rate of 150 then multiplies the whole sum, giving 60 and 180.
    EXPECT_EQ(lost(m_enemy), static_cast<int>((10 + 10 + 20) * 1.5f));
    EXPECT_EQ(lost(m_hero2), static_cast<int>((10 + 10 + 100) * 1.5f));
    // The preview omits the target's HP share and the effect rate, leaving 10 + 0.1 * 100.
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), ctx, 1), 20);
    EXPECT_EQ(makeAction(R"(<DamageAll ragion="1"/>)")->getSkillEffDesc(1), "");
    // No message is stored under this key, so the key itself comes back.
    EXPECT_EQ(makeAction(R"(<DamageAll/>)")->getSkillEffDesc(1), "SkillEffDesc1");
}

TEST_F(DamageActionsTest, DamageMasterHurtsTheOwnMaster) {
    run(R"(<DamageMaster ad="0.5"/>)", 0, m_own.get());
    EXPECT_EQ(lost(m_hero1), 5);
    // An unknown action name yields a null result.
    EXPECT_FALSE(ActionFactory::createIns("DamageEnemyRole"));
}

TEST_F(DamageActionsTest, AttackKindsActForHeroesOnly) {
    m_hero1->m_ad = 40;
    run(R"(<Attack addPower="10" fAD="50"/>)", 0);
    // `fAD` is a percentage, 50 of the hero's 40 attack, unlike the fractional rates of
    // GroupAttack: 10 + 20 = 30.
    EXPECT_EQ(lost(m_enemy), 30);
    // Executed by a creature, both actions do nothing, so the enemy's loss stays at 30.
    run(R"(<Attack/>)", 0, m_own.get());
    run(R"(<GroupAttack damage="5"/>)", 0, m_own.get());
    EXPECT_EQ(lost(m_enemy), 30);
    EXPECT_EQ(makeAction(R"(<Attack addPower="10" fAD="50"/>)")->getSkillEffValue(m_hero1.get(), m_ctx, 1),
              30);
}

TEST_F(DamageActionsTest, GroupAttackAddsTheTeamsAttack) {
    m_hero1->m_ad = 40;
    auto second = place(1, 1, 30, 100);
    second->m_hp = 0;
    run(R"(<GroupAttack damage="5" creatureAD="0.5" heroAttack="0.5"/>)", 0);
    // Half the hero's 40, the flat 5, then half of each ally's attack: 5 from `m_own` and 15 from
    // the fallen ally, whose attack still counts here but not in the preview below.
    EXPECT_EQ(lost(m_enemy), 20 + 5 + 5 + 15);
    auto action = makeAction(R"(<GroupAttack damage="5" creatureAD="0.5" heroAttack="0.5"/>)");
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 1), 20 + 5 + 5);
    EXPECT_EQ(action->getSkillEffValue(m_own.get(), m_ctx, 1), 0);
}

TEST_F(DamageActionsTest, HealSubjectAndRegions) {
    m_enemy->m_hp = 50;
    run(R"(<Heal hpRate="0.1" value="5"/>)", m_enemy->m_objectId);
    // `hpRate` refers to the max HP of 200, not to the 50 left.
    EXPECT_EQ(m_enemy->m_hp, 50 + 20 + 5);
    m_hero2->m_hp = 100;
    run(R"(<Heal value="30" ragion="2"/>)", m_own->m_objectId);
    EXPECT_EQ(m_hero2->m_hp, 130);
    auto action = makeAction(R"(<Heal value="5" apRate="0.2"/>)");
    EXPECT_EQ(action->getSkillEffValue(m_hero1.get(), m_ctx, 1), 25);
    EXPECT_EQ(action->getSkillEffDesc(1), "SkillEffHeal");
}

TEST_F(DamageActionsTest, TeamHealGivesTheMasterNoHpPart) {
    m_hero1->m_hp = 100;
    m_own->m_hp = 50;
    auto second = place(1, 2, 10, 100);
    second->m_hp = 10;
    run(R"(<TeamHeal value="5" apRate="0.1" targetHpRate="0.1"/>)", 0);
    // The shared part is 5 + 0.1 * 100 = 15. Creatures add a tenth of their own max HP, 20 and 10;
    // the hero gets the 15 alone.
    EXPECT_EQ(m_hero1->m_hp, 115);
    EXPECT_EQ(m_own->m_hp, 50 + 15 + 20);
    EXPECT_EQ(second->m_hp, 10 + 15 + 10);
    EXPECT_EQ(m_enemy->m_hp, 200);
}
