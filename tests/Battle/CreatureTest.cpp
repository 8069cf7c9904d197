/*
 * Pins down how a Creature stores its properties, derives its stats, loads from XML, manages skill
 * slots and travels over the wire. Properties are addressed by string key and exchanged as text,
 * so one table of keys and defaults drives the generic checks. Skills are equipped by id and must
 * be registered in the tables first, which ScopedTables or BattleFixture provide. The wire format
 * is tested twice, once for the values that survive a round trip and once for the exact order of
 * the fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/Actions/AddPropertyAction.h"
#include "Battle/Creature.h"
#include "Battle/Skill.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/FakeTables.h"
#include "Battle/Support/RoundTrip.h"
#include "Model/InputStream.h"
#include "Model/MemoryFactory.h"
#include "Model/OutputStream.h"

namespace {

// Every stored key with its default, in record order.
const std::vector<std::pair<std::string, int>> kProperties = {
    {"m_hp", 100},
    {"m_addHp", 0},
    {"m_maxHpAdd", 0},
    {"m_attackAdd", 0},
    {"m_damage_rate", 100},
    {"m_hpReg", 0},
    {"m_tramp", 0},
    {"m_attackable", 0},
    {"m_isStun", 0},
    {"m_firstStrick", 0},
    {"m_damage_take_rate", 100},
    {"m_magic_risist", 0},
    {"m_hast", 0},
    {"m_physicalDamageRate", 100},
    {"m_fireDamageRate", 100},
    {"m_deathDamageRate", 100},
    {"m_fireArmor", 0},
    {"m_swardStome", 0},
    {"m_unBreakAble", 0},
    {"m_mutipleAttack", 0},
    {"m_deviousAttack", 0},
    {"m_attackCharge", 0},
    {"m_overkill", 0},
    {"m_damageBlock", 0},
    {"m_invincible", 0},
    {"m_constHP", 0},
    {"m_shiver", 0},
    {"m_stealEffect", 0},
    {"m_manaMass", 0},
    {"m_attackCostMastBlood", 0},
    {"m_lifeDraw", 0},
    {"m_lifeLink", 0},
    {"m_soulLink", 0},
    {"m_deathTouch", 0},
    {"m_apAdd", 0},
    {"m_healRate", 100},
    {"m_aloneDamageRate", 0},
    {"m_painReflex", 0},
    {"m_doubleStrick", 0},
    {"m_skillSteal", 0},
    {"m_reborn", 0},
    {"m_bornMana1", 0},
    {"m_bornMana2", 0},
    {"m_bornMana3", 0},
    {"m_bornMana4", 0},
    {"m_bornMana5", 0},
    {"m_regMana1", 0},
    {"m_regMana2", 0},
    {"m_regMana3", 0},
    {"m_regMana4", 0},
    {"m_regMana5", 0},
    {"m_fireCombo", 0},
    {"m_maxHPMatiple", 100},
    {"m_ADMatiple", 100},
    {"m_APMatiple", 100},
    {"m_criticleChance", 0},
    {"m_dodgeChance", 0},
    {"m_damageAddLossHp", 0},
    {"m_swardArmor", 0},
    {"m_deathMana", 0},
    {"m_powerArmerCharge", 0},
    {"m_skillEffectRate", 100},
    {"m_damageAddMaxHp", 0},
    {"m_upgradeCount", 0},
};

// Builds a skill element with the given Cost elements; without any, the skill is free to cast.
std::string skillXml(int id, const std::string& costs = "") {
    return "<skill id=\"" + std::to_string(id) + "\" cast_type=\"none\"><Costs>" + costs + "</Costs></skill>";
}

}  // namespace

TEST(CreaturePropertyTest, EveryKeyReadsItsDefaultAndTakesSetAndAdd) {
    // Catches a key dropped from the list by accident, which the loop alone would not notice.
    ASSERT_EQ(kProperties.size(), 64u);
    for (const auto& [key, fallback] : kProperties) {
        // A new creature for each key keeps one key's changes from reaching the checks of another.
        Creature unit;
        EXPECT_EQ(unit.getProperty(key), std::to_string(fallback)) << key;
        {
            // No stored key has a chance of its own: every check passes without a draw.
            engine::ScriptedRandom draws{99};
            EXPECT_TRUE(unit.checkPropertyByRate(key)) << key;
            EXPECT_EQ(draws.taken(), 0) << key;
        }
        // Adding comes before setting, so that the sum starts from the default: m_hp goes from 100
        // to 107 and then to 42.
        unit.addProperty(key, "7");
        EXPECT_EQ(unit.getProperty(key), std::to_string(fallback + 7)) << key;
        unit.setProperty(key, "42");
        // "m_reborn" is granted by effects only: a set leaves it alone.
        EXPECT_EQ(unit.getProperty(key), key == "m_reborn" ? std::to_string(fallback + 7) : "42") << key;
    }
}

TEST(CreaturePropertyTest, UnknownNamesAreIgnored) {
    Creature unit;
    EXPECT_EQ(unit.getProperty("m_nothing"), "");
    // "ad" and "baseHp" name creature data, not property keys. Reading such a name gives an empty
    // string, and writing to it has no effect.
    EXPECT_EQ(unit.getProperty("ad"), "");
    unit.setProperty("m_nothing", "5");
    unit.addProperty("baseHp", "5");
    EXPECT_EQ(unit.m_baseHp, 100);
}

TEST(CreaturePropertyTest, ShieldNeverStaysNegative) {
    Creature unit;
    unit.m_addHp = 20;
    // 20 - 50 would be -30; an add stops at 0.
    unit.addProperty("m_addHp", "-50");
    EXPECT_EQ(unit.m_addHp, 0);
    unit.setProperty("m_addHp", "-5");  // a set is not clamped
    EXPECT_EQ(unit.m_addHp, -5);
}

TEST(CreaturePropertyTest, RateCheckReadsTheRateKey) {
    Creature unit;
    {
        // 99 is the highest roll and fails any rate below 100, so a pass here comes either from a
        // missing rate key or from a rate of 100. The counter tells them apart: without the key no
        // number is drawn.
        engine::ScriptedRandom draws{99};
        EXPECT_TRUE(unit.checkPropertyByRate("m_swardStome"));  // no "_rate" key: always passes
        EXPECT_EQ(draws.taken(), 0);
        EXPECT_TRUE(unit.checkPropertyByRate("m_damage"));  // "m_damage_rate" 100
        EXPECT_EQ(draws.taken(), 1);
    }
    unit.m_damage_rate = 40;
    struct Row {
        long draw;
        bool passes;
    };
    // A check passes when draw % 100 is below the rate. With rate 40, 39 passes, 40 just fails,
    // and 139 counts as 39.
    for (const Row& row : {Row{39, true}, Row{40, false}, Row{139, true}}) {
        engine::ScriptedRandom draws{row.draw};
        EXPECT_EQ(unit.checkPropertyByRate("m_damage"), row.passes) << "draw " << row.draw;
    }
}

TEST(CreatureStatsTest, DerivedStats) {
    struct Row {
        const char* name;
        // The inputs come first, in the order in which they are assigned below; the second line
        // holds the expected results.
        int rank, summonLevel, star, semiPentacle, ad, baseHp, attackAdd, maxHpAdd, damageRate, adMul, hpMul;
        int damage, maxHp;
    };
    // With growth 4.35, 40 attack becomes 174 and 200 HP becomes 870. Flat bonuses are added after
    // growth and before the percentages: (40 + 10) x 50 / 100 = 25. At rank 0 or summon level 0
    // attack stays at its base value and base HP counts as 0, so a flat 30 at 150 percent leaves
    // 45.
    const Row rows[] = {
        {"rank 0 has no base HP", 0, 5, 3, 4, 40, 200, 0, 0, 100, 100, 100, 40, 0},
        {"rank 0 keeps flat HP bonus", 0, 5, 1, 0, 40, 200, 0, 30, 100, 100, 150, 40, 45},
        {"growth 1.0 at star 1", 1, 1, 1, 0, 40, 200, 0, 0, 100, 100, 100, 40, 200},
        {"growth with level and stars", 1, 11, 3, 5, 40, 200, 0, 0, 100, 100, 100, 174, 870},
        {"flat bonus then rate", 1, 1, 1, 0, 40, 200, 10, 0, 50, 100, 100, 25, 200},
        {"attack multiplier", 1, 1, 1, 0, 40, 200, 0, 0, 100, 150, 100, 60, 200},
        {"no growth without summon level", 2, 0, 5, 10, 40, 200, 0, 0, 100, 100, 100, 40, 0},
    };
    for (const auto& row : rows) {
        Creature unit;
        unit.m_rank = row.rank;
        unit.m_summonLevel = row.summonLevel;
        unit.m_star = row.star;
        unit.m_semiPentacle = row.semiPentacle;
        unit.m_ad = row.ad;
        unit.m_baseHp = row.baseHp;
        unit.m_attackAdd = row.attackAdd;
        unit.m_maxHpAdd = row.maxHpAdd;
        unit.m_damage_rate = row.damageRate;
        unit.m_ADMatiple = row.adMul;
        unit.m_maxHPMatiple = row.hpMul;
        // The arguments are neutral here: no extra attack, and a factor of 1.
        EXPECT_EQ(unit.getDamage(0, 1.0f), row.damage) << row.name;
        EXPECT_EQ(unit.getMaxHp(), row.maxHp) << row.name;
    }
}

TEST(CreatureStatsTest, AttackAddAndMultiplierAndAp) {
    Creature unit;
    unit.m_ad = 30;
    // The factor scales the creature's own attack but not the extra attack passed in.
    EXPECT_EQ(unit.getDamage(5, 0.5f), 20);  // (15 + 5) x 100 / 100
    unit.m_ADMatiple = 50;
    // The multiplier, unlike the factor, covers the extra attack too: (30 + 10) x 50 / 100 = 20.
    EXPECT_EQ(unit.getDamage(10, 1.0f), 20);
    unit.m_ap = 80;
    unit.m_apAdd = 20;
    unit.m_APMatiple = 150;
    // AP follows the same pattern: (80 + 20) x 150 / 100 = 150.
    EXPECT_EQ(unit.getAp(), 150);
}

TEST(CreatureStatsTest, BattlePointAndPowerUp) {
    Creature unit;
    EXPECT_FALSE(unit.isPowerUped());
    // The four fields are set together, so this does not show which of them makes isPowerUped
    // true.
    unit.m_level = 10;
    unit.m_star = 3;
    unit.m_semiPentacle = 5;
    unit.m_awake = 2;
    EXPECT_EQ(unit.getBattlePoint(), 34);
    EXPECT_TRUE(unit.isPowerUped());
}

TEST(CreatureImportTest, ReadsTheCreatureElementWithSkillsAndAbilities) {
    ScopedTables tables;
    // Skill 501 is registered and 999 is not; import resolves skills through the tables, so this
    // has to come first.
    tables->addSkill(skillXml(501));
    auto doc =
        FakeTables::parse(R"(<creature id="1201" m_name="Wolf" hp="320" rank="2" ad="44" ap="90" type="3"
        special="1" pic="wolf" m_disattackable="1">
        <skills><skill id="501"/><skill id="999"/></skills>
        <ability><AddProperty name="m_hpReg" value="5"/><Unknown/><AddProperty name="m_dodgeChance" value="10" bShow="1"/></ability>
        <rageAbility><AddProperty name="m_attackAdd" value="1"/></rageAbility>
        <deathAbility/></creature>)");
    Creature unit;
    unit.import(doc->RootElement());
    EXPECT_EQ(unit.m_creatureId, 1201);
    EXPECT_EQ(unit.m_name, "Wolf");
    EXPECT_EQ(unit.m_baseHp, 320);
    // The hp attribute fills both the base HP and the current HP.
    EXPECT_EQ(unit.m_hp, 320);
    EXPECT_EQ(unit.m_rank, 2);
    EXPECT_EQ(unit.m_ad, 44);
    EXPECT_EQ(unit.m_ap, 90);
    EXPECT_EQ(unit.m_type, 3);
    EXPECT_EQ(unit.m_special, 1);
    EXPECT_EQ(unit.m_pic, "wolf");
    // The attribute is called m_disattackable but ends up in m_attackable.
    EXPECT_EQ(unit.m_attackable, 1);
    ASSERT_EQ(unit.m_skills.size(), 1u);
    // The unknown skill 999 is left out, and 501 takes slot 1, the first free one.
    EXPECT_EQ(unit.m_skills.at(1)->m_id, 501);
    // The unrecognised element between the two AddProperty entries is skipped without stopping the
    // import.
    EXPECT_EQ(unit.m_ability.size(), 2u);
    EXPECT_EQ(unit.m_rageAbility.size(), 1u);
    EXPECT_TRUE(unit.m_deathAbility.empty());
    // The awake key comes from the ability marked bShow="1", not from the first one.
    EXPECT_EQ(unit.m_awakeKey, "m_dodgeChance");
}

TEST(CreatureImportTest, MissingElementChangesNothing) {
    Creature unit;
    unit.import(nullptr);
    // A new creature is already called "Monster", so this shows that the defaults are left alone.
    EXPECT_EQ(unit.m_name, "Monster");
    EXPECT_EQ(unit.m_attackable, 0);
}

TEST(CreatureSkillTest, SlotRules) {
    ScopedTables tables;
    for (int id = 1; id <= 7; ++id) tables->addSkill(skillXml(id));
    Creature unit;
    // equipSkill returns the slot used, or 0 when it refuses: no skill, an unknown id or a slot
    // beyond 6. As a request, slot 0 means the first free one.
    EXPECT_EQ(unit.equipSkill(nullptr, 0), 0);
    EXPECT_EQ(unit.equipSkillById(0, 0), 0);
    EXPECT_EQ(unit.equipSkillById(42, 0), 0);
    EXPECT_EQ(unit.equipSkillById(1, 7), 0);
    EXPECT_EQ(unit.equipSkillById(1, 3), 3);
    EXPECT_EQ(unit.findEmptySlot(), 1);
    // Slot 3 is taken already, so ids 2 and 3 go to slots 1 and 2, and ids 4 to 6 land in the
    // slots of the same number.
    for (int id = 2; id <= 6; ++id)
        EXPECT_EQ(unit.equipSkillById(id, 0), id == 2 ? 1 : id == 3 ? 2 : id) << id;
    EXPECT_EQ(unit.findEmptySlot(), 0);
    // With six slots in use an open request fails, while naming a slot replaces what is in it,
    // here skill 1.
    EXPECT_EQ(unit.equipSkillById(7, 0), 0);
    EXPECT_EQ(unit.equipSkillById(7, 3), 3);  // replaces slot 3
    EXPECT_EQ(unit.m_skills.at(3)->m_id, 7);
    EXPECT_FALSE(unit.findSkill(1, false));
    // Removal goes by skill id, not by slot, and returns 1 if something was removed and 0 if not.
    EXPECT_EQ(unit.uneuipSkill(7), 1);
    EXPECT_EQ(unit.uneuipSkill(7), 0);
    EXPECT_EQ(unit.findEmptySlot(), 3);
    unit.uneuipAllSkill();
    EXPECT_TRUE(unit.m_skills.empty());
}

TEST(CreatureSkillTest, RandomSkillWalksSlotOrder) {
    ScopedTables tables;
    for (int id : {11, 12, 13}) tables->addSkill(skillXml(id));
    Creature unit;
    // With no skills there is nothing to draw from, and the result is null.
    EXPECT_FALSE(unit.getSkillRand());
    for (int id : {11, 12, 13}) unit.equipSkillById(id, 0);
    // 4 % 3 = 1, which is the second skill in slot order.
    engine::ScriptedRandom draws{4};
    EXPECT_EQ(unit.getSkillRand()->m_id, 12);
}

TEST_F(BattleFixture, StolenSkillIsFoundOnTheEnemyMaster) {
    m_tables->addSkill(skillXml(61));
    m_hero2->equipSkillById(61, 0);
    auto thief = place(1, 0);
    EXPECT_FALSE(thief->findSkill(61, false));
    thief->m_skillSteal = 61;
    // With false, the search extends to the stolen skill on the enemy hero; with true it stays
    // with the unit's own skills and finds nothing.
    EXPECT_EQ(thief->findSkill(61, false), m_hero2->findSkill(61, true));
    EXPECT_FALSE(thief->findSkill(61, true));
}

TEST_F(BattleFixture, CostliestCastableGroupIsDrawnFrom) {
    // All three skills need 3 red, so emptying red at the end makes each of them uncastable at
    // once.
    const char* red3 = R"(<Cost type="red" value="3"/>)";
    m_tables->addSkill(skillXml(71, std::string(red3) + R"(<Cost type="blue" value="3"/>)"));
    m_tables->addSkill(skillXml(72, std::string(red3) + R"(<Cost type="green" value="6"/>)"));
    m_tables->addSkill(skillXml(73, std::string(red3) + R"(<Cost type="white" value="6"/>)"));
    for (int id : {71, 72, 73}) m_hero1->equipSkillById(id, 0);
    for (int colour : Role::s_manaColours) m_hero1->m_mana[colour] = 10;
    std::map<int, std::list<std::shared_ptr<Skill>>> groups;
    // Skills are grouped by total cost: 71 costs 3 + 3 = 6, while 72 and 73 cost 3 + 6 = 9. That
    // makes two groups, with 9 as the costlier.
    EXPECT_EQ(m_hero1->getAllCanCastSkill(groups), 2);
    EXPECT_EQ(groups.at(9).size(), 2u);
    // The draw chooses within the group of cost 9 alone, so skill 71 is out of reach although it
    // can be cast.
    for (long draw : {0L, 1L}) {
        engine::ScriptedRandom draws{draw};
        EXPECT_EQ(m_hero1->getCanCastSkillRand()->m_id, draw == 0 ? 72 : 73);
    }
    m_hero1->m_mana[Role::s_red] = 0;
    EXPECT_FALSE(m_hero1->getCanCastSkillRand());
}

TEST(CreatureWireTest, RoundTripCarriesTheWireFieldsOnly) {
    ScopedTables tables;
    tables->addSkill(skillXml(88));
    auto unit = std::make_shared<Creature>();
    unit->m_objectId = 9;
    unit->m_side = 2;
    unit->m_level = 12;
    unit->m_summonLevel = 12;
    unit->m_name = "Bear";
    unit->m_type = 4;
    unit->m_rank = 3;
    unit->m_star = 4;
    unit->m_semiPentacle = 6;
    unit->m_stamina = 2;
    unit->m_hp = 321;
    unit->m_addHp = 11;
    unit->m_baseHp = 300;
    unit->m_maxHpAdd = 5;
    unit->m_ad = 51;
    unit->m_attackAdd = 6;
    unit->m_ap = 77;
    unit->m_apAdd = 3;
    unit->m_damage_rate = 90;
    unit->m_pic = "bear";
    unit->equipSkillById(88, 4);
    unit->m_creatureId = 1301;
    unit->m_awake = 2;
    unit->m_gbAttend = 1;
    // Set to show the limit of the format: most properties are not sent, and the copy arrives with
    // the default 0.
    unit->m_dodgeChance = 30;
    auto copy = roundTrip(unit);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getName(), "Creature");
    EXPECT_EQ(copy->m_objectId, 9);
    EXPECT_EQ(copy->m_side, 2);
    EXPECT_EQ(copy->m_level, 12);
    EXPECT_EQ(copy->m_summonLevel, 12);
    EXPECT_EQ(copy->m_name, "Bear");
    EXPECT_EQ(copy->m_type, 4);
    EXPECT_EQ(copy->m_rank, 3);
    EXPECT_EQ(copy->m_star, 4);
    EXPECT_EQ(copy->m_semiPentacle, 6);
    EXPECT_EQ(copy->m_stamina, 2);
    EXPECT_EQ(copy->m_hp, 321);
    EXPECT_EQ(copy->m_addHp, 11);
    EXPECT_EQ(copy->m_baseHp, 300);
    EXPECT_EQ(copy->m_maxHpAdd, 5);
    EXPECT_EQ(copy->m_ad, 51);
    EXPECT_EQ(copy->m_attackAdd, 6);
    EXPECT_EQ(copy->m_ap, 77);
    EXPECT_EQ(copy->m_apAdd, 3);
    EXPECT_EQ(copy->m_damage_rate, 90);
    EXPECT_EQ(copy->m_pic, "bear");
    ASSERT_EQ(copy->m_skills.size(), 1u);
    // The skill keeps its slot. Its id is what travels, as the next test shows.
    EXPECT_EQ(copy->m_skills.at(4)->m_id, 88);
    EXPECT_EQ(copy->m_skills.at(4)->m_targetKind, 0);
    EXPECT_EQ(copy->m_creatureId, 1301);
    EXPECT_EQ(copy->m_awake, 2);
    EXPECT_EQ(copy->m_gbAttend, 1);
    EXPECT_EQ(copy->m_dodgeChance, 0);
}

// A round trip cannot see two fields trade places: the body is pinned here.
TEST(CreatureWireTest, BodyKeepsItsFieldOrder) {
    ScopedTables tables;
    tables->addSkill(skillXml(88));
    auto unit = std::make_shared<Creature>();
    // Each number is used once, counting up from 101 in the expected order of the fields, so two
    // swapped fields break a range below. The lists of pointers therefore must follow the wire
    // order, with the texts and the skill in between.
    int value = 100;
    for (int* field : {&unit->m_objectId, &unit->m_side, &unit->m_level, &unit->m_summonLevel})
        *field = ++value;
    unit->m_name = "Bear";
    for (int* field : {&unit->m_type, &unit->m_rank, &unit->m_star, &unit->m_semiPentacle, &unit->m_stamina,
                       &unit->m_hp, &unit->m_addHp, &unit->m_baseHp, &unit->m_maxHpAdd, &unit->m_ad,
                       &unit->m_attackAdd, &unit->m_ap, &unit->m_apAdd, &unit->m_damage_rate})
        *field = ++value;
    unit->m_pic = "bear";
    unit->equipSkillById(88, 4);
    for (int* field : {&unit->m_creatureId, &unit->m_awake, &unit->m_gbAttend}) *field = ++value;

    // Both streams work on the same memory: the creature is written in full, then read back piece
    // by piece.
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << unit;
    InputStream in(memory);
    // Reads the next integers and moves the stream on, so the checks below depend on their order
    // and none can be left out.
    auto ints = [&](int count) {
        std::vector<int> read(count);
        for (int& field : read) in >> field;
        return read;
    };
    // Builds the expected run of numbers: range(101, 4) is 101, 102, 103, 104.
    auto range = [](int first, int count) {
        std::vector<int> values(count);
        for (int& v : values) v = first++;
        return values;
    };
    // An object is preceded by a presence flag and its class name; both must be read before the
    // fields. The same applies to the skill nested inside.
    bool present = false;
    std::string text;
    in >> present >> text;
    EXPECT_EQ(text, "Creature");
    EXPECT_EQ(ints(4), range(101, 4));
    in >> text;
    EXPECT_EQ(text, "Bear");
    EXPECT_EQ(ints(14), range(105, 14));
    in >> text;
    EXPECT_EQ(text, "bear");
    // Skills are sent as a count followed by slot and object for each entry.
    EXPECT_EQ(ints(2), (std::vector<int>{1, 4})) << "one skill, in slot 4";
    in >> present >> text;
    EXPECT_EQ(text, "Skill");
    // The skill's body is just its id; the number after it already belongs to the creature again.
    EXPECT_EQ(ints(1), std::vector<int>{88});
    EXPECT_EQ(ints(3), range(119, 3));
    // Nothing may be left over, so a field added at the end of the format is noticed as well.
    EXPECT_EQ(in.available(), 0);
}
