/*
 * Exercises actions described in XML, from their creation by the factory to their effect on a unit
 * and the events they post. importAction() turns a snippet into a configured action; a
 * SkillActionContex then tells the action where attack and ability values come from, and exec()
 * applies the change or, with its last argument true, takes it back. The unit tests run on
 * BattleFixture, whose m_recorder holds the EV_PropertyChange notices that are compared with the
 * unit's fields.
 */
#include <gtest/gtest.h>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/AddPropertyAction.h"
#include "Battle/Actions/AddRatePropertyAction.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"

namespace {
// The root tag selects the kind. An unregistered tag gives a null pointer and import() is skipped,
// so callers that dereference the result need a registered tag.
std::shared_ptr<SkillAction> importAction(const std::string& xml) {
    auto doc = FakeTables::parse(xml);
    auto action = ActionFactory::createIns(doc->RootElement()->ValueStr());
    if (action) action->import(doc->RootElement());
    return action;
}
}  // namespace

TEST(ActionFactoryTest, CreatesFreshObjectsOfRegisteredKindsOnly) {
    // The lookup goes by the exact, case-sensitive name: an unregistered kind, a lower-case first
    // letter and an empty name each give a null pointer.
    EXPECT_FALSE(ActionFactory::createIns("DamageEnemyRole"));
    EXPECT_FALSE(ActionFactory::createIns("addProperty"));
    EXPECT_FALSE(ActionFactory::createIns(""));
    auto first = std::dynamic_pointer_cast<AddPropertyAction>(
        importAction(R"(<AddProperty name="m_hpReg" value="4"/>)"));
    auto second = std::dynamic_pointer_cast<AddPropertyAction>(ActionFactory::createIns("AddProperty"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->m_property, "m_hpReg");
    // The import into the first object must not reach later ones; a shared object or a modified
    // prototype would show m_hpReg here.
    EXPECT_EQ(second->m_property, "");
    EXPECT_EQ(second->getName(), "AddProperty");
    EXPECT_EQ(ActionFactory::createIns("AddRateProperty")->getName(), "AddRateProperty");
}

TEST(ActionFactoryTest, RegistrationRefusesEmptyAndReplacesByName) {
    EXPECT_FALSE(ActionFactory::registerEvent(nullptr));
    EXPECT_FALSE(ActionFactory::createIns("Probe"));
    EXPECT_TRUE(ActionFactory::registerEvent(std::make_shared<ProbeAction>()));
    EXPECT_TRUE(std::dynamic_pointer_cast<ProbeAction>(ActionFactory::createIns("Probe")));
    // Drops the registration made above, which would otherwise stay visible to tests that run
    // later in the same process.
    ActionFactory::reset();
    EXPECT_FALSE(ActionFactory::createIns("Probe"));
}

TEST(ActionFactoryTest, ShownActionSetsTheAwakeKey) {
    auto doc = FakeTables::parse(
        R"(<list><AddProperty name="m_dodgeChance" bShow="2"/><AddProperty name="m_hp"/></list>)");
    Creature unit;
    auto shown = ActionFactory::createIns("AddProperty");
    shown->import(doc->RootElement()->FirstChildElement());
    // The return value is the element's bShow number, and a shown action writes its property name
    // to the unit's m_awakeKey. Without the attribute the result is 0 and the key left by the
    // earlier action stays in place.
    EXPECT_EQ(shown->checkNeedShow(doc->RootElement()->FirstChildElement(), &unit), 2);
    EXPECT_TRUE(shown->m_show);
    EXPECT_EQ(unit.m_awakeKey, "m_dodgeChance");
    auto hidden = ActionFactory::createIns("AddProperty");
    hidden->import(doc->RootElement()->LastChild()->ToElement());
    EXPECT_EQ(hidden->checkNeedShow(doc->RootElement()->LastChild()->ToElement(), &unit), 0);
    EXPECT_FALSE(hidden->m_show);
    EXPECT_EQ(unit.m_awakeKey, "m_dodgeChance");
}

TEST(ActionContextTest, EachKindReadsItsOwnSource) {
    Creature unit;
    unit.m_ap = 80;
    unit.m_ad = 30;
    unit.m_skillEffectRate = 120;
    Skill skill;
    skill.m_id = 12;
    skill.m_notedAp = 55;
    skill.m_notedAd = 21;
    SkillEffect effect;
    effect.m_id = 34;
    effect.m_casterAp = 90;
    effect.m_casterAd = 40;
    effect.m_effectRate = 150;
    struct Row {
        const char* name;
        SkillActionContex ctx;
        int index, ap, ad, rate;
    };
    // The first number of a context picks the source: 1 reads the values noted in the skill, 2
    // those stored in the effect, 3 the unit itself. With kind 0, or when the pointer belonging to
    // the kind is null, index, AP and AD are 0 and the rate is a neutral 100, even if other
    // pointers are set.
    const Row rows[] = {
        {"skill", {1, &skill, nullptr, nullptr}, 12, 55, 21, 100},
        {"effect", {2, nullptr, &effect, nullptr}, 34, 90, 40, 150},
        {"ability", {3, nullptr, nullptr, &unit}, 0, 80, 30, 120},
        {"undo of awake actions", {0, &skill, &effect, &unit}, 0, 0, 0, 100},
        {"skill without skill", {1, nullptr, &effect, &unit}, 0, 0, 0, 100},
        {"effect without effect", {2, &skill, nullptr, &unit}, 0, 0, 0, 100},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.ctx.getSkillIndex(), row.index) << row.name;
        EXPECT_EQ(row.ctx.getAp(), row.ap) << row.name;
        EXPECT_EQ(row.ctx.getAd(), row.ad) << row.name;
        EXPECT_EQ(row.ctx.getSkillEffectRate(), row.rate) << row.name;
    }
    SkillActionContex live{3, nullptr, nullptr, &unit};
    unit.m_apAdd = 20;
    // The unit is read at the time of the call, not when the context is built: 80 + 20 = 100.
    EXPECT_EQ(live.getAp(), 100);
}

class AddPropertyTest : public BattleFixture {
protected:
    std::shared_ptr<Creature> m_unit = place(1, 0, 20, 200);
};

TEST_F(AddPropertyTest, EffectRunScalesByTheNotedCasterValues) {
    auto action = importAction(R"(<AddProperty name="m_attackAdd" value="10" apRate="0.5" adRate="0.1"/>)");
    SkillEffect effect;
    effect.m_casterAp = 100;
    effect.m_casterAd = 40;
    effect.m_effectRate = 150;
    SkillActionContex ctx{2, nullptr, &effect, nullptr};
    action->exec(m_unit.get(), ctx, 0, 0, false);
    // AP gives 100 * 0.5 = 50, AD gives 40 * 0.1 = 4 and the flat value is 10; the sum of 64 is
    // scaled by the effect rate of 150 percent to 96.
    EXPECT_EQ(m_unit->m_attackAdd, (50 + 4 + 10) * 150 / 100);
    auto change = m_recorder.last<EV_PropertyChange>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->objId, m_unit->m_objectId);
    EXPECT_EQ(change->name, "m_attackAdd");
    EXPECT_EQ(change->value, "96");
    action->exec(m_unit.get(), ctx, 0, 0, false);
    // One undo after two runs must leave nothing behind from either of them.
    action->exec(m_unit.get(), ctx, 0, 0, true);
    EXPECT_EQ(m_unit->m_attackAdd, 0);
    // This value is the sum before the effect rate: 64, not 96.
    EXPECT_EQ(action->getSkillEffValue(m_unit.get(), ctx, 1), 64);
}

TEST_F(AddPropertyTest, TargetScaledParts) {
    auto action = importAction(
        R"(<AddProperty name="m_apAdd" targetAdRate="0.5" targetHpRate="0.1" targetApRate="0.25"/>)");
    SkillActionContex ctx{1, nullptr, nullptr, nullptr};
    action->exec(m_hero1.get(), ctx, 0, m_unit->m_objectId, false);
    // Half of AD 20 is 10 and a tenth of 200 HP is 20. The AP part is compared through m_hero1,
    // since m_unit's own getAp() would already include the m_apAdd just written.
    EXPECT_EQ(m_unit->m_apAdd, 10 + 20 + m_hero1->getAp() / 4);
}

TEST_F(AddPropertyTest, UndoRestoresThePropertyButNotTheLoweredHp) {
    auto action = importAction(R"(<AddProperty name="m_maxHpAdd" value="-50"/>)");
    SkillActionContex ctx{3, nullptr, nullptr, m_unit.get()};
    action->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, false);
    // The maximum falls from 200 to 150 and pulls the current HP down with it. The undo raises the
    // maximum again but does not heal.
    EXPECT_EQ(m_unit->getMaxHp(), 150);
    EXPECT_EQ(m_unit->m_hp, 150);
    action->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, true);
    EXPECT_EQ(m_unit->m_maxHpAdd, 200);
    EXPECT_EQ(m_unit->m_hp, 150);
}

TEST_F(AddPropertyTest, SubjectMustBeALivingBattleUnit) {
    auto action = importAction(R"(<AddProperty name="m_attackAdd" value="5"/>)");
    SkillActionContex ctx{1, nullptr, nullptr, nullptr};
    // A dead target and an unknown object id are both ignored: the property stays unchanged and no
    // event goes out.
    m_unit->m_hp = 0;
    action->exec(m_hero1.get(), ctx, 0, m_unit->m_objectId, false);
    action->exec(m_hero1.get(), ctx, 0, 999, false);
    EXPECT_EQ(m_unit->m_attackAdd, 0);
    EXPECT_FALSE(m_recorder.last<EV_PropertyChange>());
}

// Holders get copies of the action read from the data: a copy changes the
// property the data names, and a name that is no property changes nothing
// and is reported with an empty value.
TEST_F(AddPropertyTest, CopiesActOnTheNamedPropertyAndUnknownNamesOnNone) {
    auto read = importAction(R"(<AddProperty name="m_dodgeChance" value="7"/>)");
    auto copy = read->clone();
    SkillActionContex ctx{3, nullptr, nullptr, m_unit.get()};
    copy->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, false);
    EXPECT_EQ(m_unit->m_dodgeChance, 7);
    EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->value, "7");
    copy->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, true);
    EXPECT_EQ(m_unit->m_dodgeChance, 0);

    auto unknown = importAction(R"(<AddProperty name="m_nothing" value="7"/>)")->clone();
    Creature before = *m_unit;
    unknown->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, false);
    EXPECT_EQ(m_unit->m_dodgeChance, before.m_dodgeChance);
    EXPECT_EQ(m_unit->m_hp, before.m_hp);
    auto change = m_recorder.last<EV_PropertyChange>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->name, "m_nothing");
    EXPECT_EQ(change->value, "");
}

TEST_F(AddPropertyTest, DescriptionIsTheMessageOfThePropertyName) {
    m_tables->setMessage("m_attackAdd", "Attack");
    auto known = importAction(R"(<AddProperty name="m_attackAdd"/>)");
    auto unknown = importAction(R"(<AddProperty name="m_hpReg"/>)");
    EXPECT_EQ(known->getSkillEffDesc(1), "Attack");
    EXPECT_EQ(unknown->getSkillEffDesc(1), "");
    EXPECT_EQ(known->getTrigerKey(), "m_attackAdd");
}

TEST_F(AddPropertyTest, RateVariantSetsTheChanceAndGivesBackTheOldOne) {
    auto action = importAction(R"(<AddRateProperty name="m_damage" value="0" activeRate="35"/>)");
    SkillActionContex ctx{3, nullptr, nullptr, m_unit.get()};
    action->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, false);
    // activeRate goes to the field named after the property plus _rate, and it replaces the value
    // instead of adding to it: 100 becomes 35, not 135. The action's value of 0 leaves the damage
    // itself at 20.
    EXPECT_EQ(m_unit->m_damage_rate, 35);
    EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->name, "m_damage_rate");
    EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->value, "35");
    action->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, true);
    EXPECT_EQ(m_unit->m_damage_rate, 100);
    EXPECT_EQ(m_unit->getDamage(0, 1.0f), 20);
}

TEST_F(AddPropertyTest, RateVariantOnAPropertyWithoutChanceStillAdds) {
    auto action = importAction(R"(<AddRateProperty name="m_dodgeChance" value="25" activeRate="50"/>)");
    SkillActionContex ctx{3, nullptr, nullptr, m_unit.get()};
    action->exec(m_unit.get(), ctx, 0, m_unit->m_objectId, false);
    EXPECT_EQ(m_unit->m_dodgeChance, 25);
    auto change = m_recorder.last<EV_PropertyChange>();
    // The property has no chance field to set, so the value of 25 is added as usual while the
    // notice for the chance carries an empty value.
    EXPECT_EQ(change->name, "m_dodgeChance_rate");
    EXPECT_EQ(change->value, "");
}

TEST_F(AddPropertyTest, OverlappingRateEffectsGiveBackTheOriginalInAnyOrder) {
    m_tables->addPlainEffect(
        81, 3, 1, 1, R"(<Active><AddRateProperty name="m_damage" value="0" activeRate="30"/></Active>)");
    m_tables->addPlainEffect(
        82, 3, 1, 1, R"(<Active><AddRateProperty name="m_damage" value="0" activeRate="50"/></Active>)");
    struct Row {
        const char* name;
        int firstRemoved, rateBetween, secondRemoved;
    };
    // Restoring a saved old value would fail in the first row: removing 81 would set 100 while 82
    // is still active, and removing 82 would then set 30. Instead the effect still present
    // decides: 50 once 81 is gone, 30 once 82 is gone. The second row reuses m_unit, so it depends
    // on the first one ending at 100.
    for (const Row& row : {Row{"in application order", 81, 50, 82}, Row{"newest first", 82, 30, 81}}) {
        m_unit->addEffect(81, m_hero1.get(), nullptr);
        EXPECT_EQ(m_unit->m_damage_rate, 30) << row.name;
        m_unit->addEffect(82, m_hero1.get(), nullptr);
        EXPECT_EQ(m_unit->m_damage_rate, 50) << row.name;
        m_unit->removeEffect(row.firstRemoved, true);
        EXPECT_EQ(m_unit->m_damage_rate, row.rateBetween) << row.name;
        m_unit->removeEffect(row.secondRemoved, true);
        EXPECT_EQ(m_unit->m_damage_rate, 100) << row.name;
        EXPECT_EQ(m_recorder.last<EV_PropertyChange>()->value, "100") << row.name;
    }
}
