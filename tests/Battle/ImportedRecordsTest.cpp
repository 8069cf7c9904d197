/*
 * Checks that skills, effects and creatures made from one XML element read the same each time and
 * yet share nothing that one of them could change for another. The tests take two or more copies
 * of an element, compare their fields, then alter or undo one and look at the rest. This matters
 * most for actions that remember what they added, since a shared one would undo the wrong amount.
 * Other tests replace a table row under the same id, or send a skill through a stream and complete
 * it from the table.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <tuple>

#include "Battle/Actions/SkillAction.h"
#include "Battle/Creature.h"
#include "Battle/ImportedRecords.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Support/BattleFixture.h"
#include "Model/InputStream.h"
#include "Model/MemoryFactory.h"
#include "Model/OutputStream.h"

namespace {
const char* kAddAttack = R"(<Active><AddProperty name="m_attackAdd" value="5"/></Active>)";
}  // namespace

class ImportedRecordsTest : public BattleFixture {};

// The action remembers what it added so its undo can take it back; each
// holder's copy must remember only its own.
TEST_F(ImportedRecordsTest, EffectsFromOneElementKeepTheirActionsApart) {
    m_tables->addPlainEffect(60, 3, 3, 1, kAddAttack);
    auto first = place(2, 0);
    auto second = place(2, 1);
    first->addEffect(60, m_hero1.get(), nullptr);
    second->addEffect(60, m_hero1.get(), nullptr);
    // The second unit takes two stacks, so the holders have different amounts, 5 and 10. One
    // shared action would have counted 15 and taken too much from the first unit.
    second->addEffect(60, m_hero1.get(), nullptr);
    EXPECT_EQ(first->m_attackAdd, 5);
    EXPECT_EQ(second->m_attackAdd, 10);
    first->removeEffect(60, true);
    EXPECT_EQ(first->m_attackAdd, 0);
    // The other holder's bonus must survive the first removal, and its own removal below must
    // still find the full 10.
    EXPECT_EQ(second->m_attackAdd, 10);
    second->removeEffect(60, true);
    EXPECT_EQ(second->m_attackAdd, 0);
}

// Lists longer than one action are copied whole for each holder, in order.
TEST_F(ImportedRecordsTest, EveryActionOfALongListIsEachHoldersOwn) {
    // Three different properties with different values, so an action that is dropped, repeated or
    // mixed up shows in the totals.
    m_tables->addPlainEffect(64, 3, 2, 1,
                             R"(<Active><AddProperty name="m_attackAdd" value="5"/>
        <AddProperty name="m_dodgeChance" value="3"/><AddProperty name="m_apAdd" value="2"/></Active>)");
    auto first = place(2, 0);
    auto second = place(2, 1);
    first->addEffect(64, m_hero1.get(), nullptr);
    second->addEffect(64, m_hero1.get(), nullptr);
    second->addEffect(64, m_hero1.get(), nullptr);
    EXPECT_EQ(first->findEffect(64)->m_active.size(), 3u);
    EXPECT_EQ(std::make_tuple(first->m_attackAdd, first->m_dodgeChance, first->m_apAdd),
              std::make_tuple(5, 3, 2));
    // Two stacks double each value: 10, 6 and 4.
    EXPECT_EQ(std::make_tuple(second->m_attackAdd, second->m_dodgeChance, second->m_apAdd),
              std::make_tuple(10, 6, 4));
    first->removeEffect(64, true);
    EXPECT_EQ(std::make_tuple(first->m_attackAdd, first->m_dodgeChance, first->m_apAdd),
              std::make_tuple(0, 0, 0));
    // After the first holder's undo the second still has 2 x 3 = 6 dodge, so the middle action of
    // the list is its own too.
    EXPECT_EQ(second->m_dodgeChance, 6);
    second->removeEffect(64, true);
    EXPECT_EQ(std::make_tuple(second->m_attackAdd, second->m_dodgeChance, second->m_apAdd),
              std::make_tuple(0, 0, 0));
}

// Raising attack up to a value adds a different amount to each holder; the
// undo must take back the holder's own.
TEST_F(ImportedRecordsTest, RaisesToAValueAreUndoneByHolder) {
    m_tables->addPlainEffect(62, 3, 1, 1, R"(<Active><AddAttackTo value="20"/></Active>)");
    auto weak = place(2, 0, 5);
    auto strong = place(2, 1, 12);
    weak->addEffect(62, m_hero1.get(), nullptr);
    strong->addEffect(62, m_hero1.get(), nullptr);
    // From 5 attack it takes 15 to reach 20, from 12 it takes 8. Undoing the weak unit with the
    // strong one's 8 would leave 7 behind.
    EXPECT_EQ(weak->m_attackAdd, 15);
    EXPECT_EQ(strong->m_attackAdd, 8);
    weak->removeEffect(62, true);
    EXPECT_EQ(weak->m_attackAdd, 0);
    strong->removeEffect(62, true);
    EXPECT_EQ(strong->m_attackAdd, 0);
}

TEST_F(ImportedRecordsTest, ACopyReadsAsAFreshImport) {
    m_tables->addSkill(R"(<skill id="70" m_name="Flare" cast_type="monster" ragion_type="1">
        <Costs><Cost type="red" value="3"/></Costs>
        <Active><Damage value="9"/><Heal value="2"/><AddProperty name="m_attackAdd" value="1"/></Active></skill>)");
    // The first pass may be the one that reads the element, the second finds it already read; both
    // must equal a plain import.
    for (int round = 0; round < 2; ++round) {
        auto copy = ImportedRecords::newSkill(m_tables->skill(70));
        Skill fresh;
        fresh.import(m_tables->skill(70));
        EXPECT_EQ(copy->m_id, 70);
        EXPECT_EQ(copy->m_name, fresh.m_name);
        EXPECT_EQ(copy->m_targetKind, fresh.m_targetKind);
        EXPECT_EQ(copy->m_targetRegion, fresh.m_targetRegion);
        EXPECT_EQ(copy->m_costs, fresh.m_costs);
        ASSERT_EQ(copy->m_actions.size(), fresh.m_actions.size());
        // Names are compared position by position, so the order of the actions counts as well as
        // their number.
        for (size_t i = 0; i < fresh.m_actions.size(); ++i) {
            EXPECT_EQ(copy->m_actions[i]->getName(), fresh.m_actions[i]->getName());
        }
    }
    auto a = ImportedRecords::newSkill(m_tables->skill(70));
    auto b = ImportedRecords::newSkill(m_tables->skill(70));
    // Index 2 is the AddProperty action. For Damage and Heal the test does not demand separate
    // objects.
    EXPECT_NE(a->m_actions[2], b->m_actions[2])
        << "an action that remembers what it added is each copy's own";
}

// Copies share their record's texts; a text changed on one copy is that
// copy's alone.
TEST_F(ImportedRecordsTest, ATextChangedOnACopyLeavesTheRecordAndOtherCopies) {
    m_tables->addSkill(R"(<skill id="74" m_name="Gust" m_pic="skill/gust" desc="Blows."
        hitsoundeff="hit.mp3"/>)");
    m_tables->addEffect(R"(<effect id="63" m_name="Chill" desc="Slowed." pic="buff/chill"
        triggersoundeff="chill.mp3"/>)");
    auto skill = ImportedRecords::newSkill(m_tables->skill(74));
    skill->m_name = "Renamed";
    // Emptying a text is a change like any other: the copy must stay empty and not fall back to
    // the record's text.
    skill->m_hitsoundeff = "";
    auto effect = ImportedRecords::newEffect(m_tables->effect(63));
    effect->m_desc = "Frozen.";
    effect->m_pic = "buff/ice";

    // Taken after the changes, so the old texts here show that the record itself was not written
    // to.
    auto skillAgain = ImportedRecords::newSkill(m_tables->skill(74));
    EXPECT_EQ(skillAgain->m_name, "Gust");
    EXPECT_EQ(skillAgain->m_pic, "skill/gust");
    EXPECT_EQ(skillAgain->m_desc, "Blows.");
    EXPECT_EQ(skillAgain->m_hitsoundeff, "hit.mp3");
    // The earlier copy must keep its changes even though another copy has been made since.
    EXPECT_EQ(skill->m_name, "Renamed");
    EXPECT_TRUE(skill->m_hitsoundeff.empty());
    auto effectAgain = ImportedRecords::newEffect(m_tables->effect(63));
    EXPECT_EQ(effectAgain->m_name, "Chill");
    EXPECT_EQ(effectAgain->m_desc, "Slowed.");
    EXPECT_EQ(effectAgain->m_pic, "buff/chill");
    EXPECT_EQ(effectAgain->m_triggersoundeff, "chill.mp3");
    EXPECT_EQ(effect->m_desc, "Frozen.");
    // Looks at the record directly, without making a copy.
    EXPECT_EQ(ImportedRecords::effect(m_tables->effect(63)).m_pic, "buff/chill");
}

TEST_F(ImportedRecordsTest, ARecordGivenAgainIsReadAgain) {
    m_tables->addPlainEffect(61, 2);
    auto unit = place(2, 0);
    unit->addEffect(61, m_hero1.get(), nullptr);
    EXPECT_EQ(unit->findEffect(61)->m_duration, 2);
    // The held effect goes first, so that the next application builds a new one and does not just
    // renew the old one.
    unit->removeEffect(61, true);
    // The same id now has a new element with duration 5. Getting 2 again would mean that the
    // record of the replaced row was still in use.
    m_tables->addPlainEffect(61, 5);
    unit->addEffect(61, m_hero1.get(), nullptr);
    EXPECT_EQ(unit->findEffect(61)->m_duration, 5);
}

// A skill travels as its id; the receiver takes the rest from its table,
// and a row without an id leaves the id that came over the wire.
TEST_F(ImportedRecordsTest, DecodedSkillTakesItsTableRowAndKeepsItsWireId) {
    m_tables->addSkill(R"(<skill id="71" m_name="Bolt" cast_type="role"/>)");
    auto skill = std::make_shared<Skill>();
    // Only the id is set on the sending side, so the name and target kind checked after decoding
    // can only have come from the table.
    skill->m_id = 71;
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << skill;
    InputStream in(memory);
    std::shared_ptr<Skill> decoded;
    in >> decoded;
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->m_name, "Bolt");
    // The row's cast_type "role" reads as target kind 2.
    EXPECT_EQ(decoded->m_targetKind, 2);

    // This row is built by hand with a name and no id attribute, and is passed in directly instead
    // of through the tables.
    TiXmlElement row("skill");
    row.SetAttribute("m_name", "Nameless");
    Skill unnamed;
    unnamed.m_id = 72;
    ImportedRecords::importSkill(unnamed, &row);
    EXPECT_EQ(unnamed.m_id, 72);
    EXPECT_EQ(unnamed.m_name, "Nameless");
}

// Each summon of a card imports its element again: every import must read
// as the first, absent attributes leaving the unit's own values, and every
// unit getting skills of its own.
TEST_F(ImportedRecordsTest, CreatureImportsOfOneElementReadAlike) {
    m_tables->addSkill(R"(<skill id="73" m_name="Claw" cast_type="monster"/>)");
    // The second skill entry has no id and must be skipped, which is why one skill is expected
    // below.
    m_tables->addCreature(R"(<creature id="400" m_name="Wolf" hp="30" ad="7" type="3" pic="wolf.png">
        <skills><skill id="73"/><skill/></skills></creature>)");
    std::vector<std::shared_ptr<Creature>> units;
    for (int copy = 0; copy < 2; ++copy) {
        auto unit = std::make_shared<Creature>();
        // The element has no rank or ap, so these two values have to survive the import, also when
        // the element has been read before.
        unit->m_rank = 4;
        unit->m_ap = 55;
        unit->import(m_tables->creature(400));
        EXPECT_EQ(unit->m_creatureId, 400);
        EXPECT_EQ(unit->m_name, "Wolf");
        EXPECT_EQ(unit->m_baseHp, 30);
        // The hp attribute fills both the base HP and the current HP.
        EXPECT_EQ(unit->m_hp, 30);
        EXPECT_EQ(unit->m_ad, 7);
        EXPECT_EQ(unit->m_type, 3);
        EXPECT_EQ(unit->m_pic, "wolf.png");
        EXPECT_EQ(unit->m_rank, 4) << "absent: kept";
        EXPECT_EQ(unit->m_ap, 55) << "absent: kept";
        ASSERT_EQ(unit->m_skills.size(), 1u);
        // The skill map counts from 1, not from 0.
        EXPECT_EQ(unit->m_skills.at(1)->m_id, 73);
        units.push_back(unit);
    }
    // Two units of one card must not share a skill object, or a change made by one would show in
    // the other.
    EXPECT_NE(units[0]->m_skills.at(1), units[1]->m_skills.at(1));

    // Replaces creature 400 with a row that lacks attack and skills. An attack of 7 or a leftover
    // skill would reveal the earlier record.
    m_tables->addCreature(R"(<creature id="400" m_name="Old Wolf" hp="12"/>)");
    Creature reloaded;
    reloaded.import(m_tables->creature(400));
    EXPECT_EQ(reloaded.m_name, "Old Wolf");
    EXPECT_EQ(reloaded.m_baseHp, 12);
    EXPECT_EQ(reloaded.m_ad, 0);
    EXPECT_TRUE(reloaded.m_skills.empty());
}

// The ability lists are read once too: every import gets them as the first
// did, the shown action's key as its awake key, and an action that keeps
// state of its own; an element showing nothing leaves the unit's key.
TEST_F(ImportedRecordsTest, AbilitiesOfOneElementReadAlike) {
    // Only the first action has bShow, so its property name is expected as the awake key and the
    // Damage action adds none.
    m_tables->addCreature(R"(<creature id="401" m_name="Lynx">
        <ability><AddProperty name="m_dodgeChance" value="10" bShow="1"/><Damage value="3"/></ability>
        <rageAbility><AddProperty name="m_attackAdd" value="2"/></rageAbility>
        <deathAbility><Heal value="1"/></deathAbility></creature>)");
    m_tables->addCreature(R"(<creature id="402"><ability><Damage value="3"/></ability></creature>)");
    std::vector<std::shared_ptr<Creature>> units;
    for (int copy = 0; copy < 2; ++copy) {
        auto unit = std::make_shared<Creature>();
        unit->import(m_tables->creature(401));
        // Checked for each unit: both actions must arrive in the order of the element, with the
        // show flag intact.
        ASSERT_EQ(unit->m_ability.size(), 2u);
        EXPECT_EQ(unit->m_ability.front()->getName(), "AddProperty");
        EXPECT_TRUE(unit->m_ability.front()->m_show);
        EXPECT_EQ(unit->m_ability.back()->getName(), "Damage");
        ASSERT_EQ(unit->m_rageAbility.size(), 1u);
        ASSERT_EQ(unit->m_deathAbility.size(), 1u);
        EXPECT_EQ(unit->m_deathAbility.front()->getName(), "Heal");
        EXPECT_EQ(unit->m_awakeKey, "m_dodgeChance");
        units.push_back(unit);
    }
    // The first entry of both lists is an AddProperty, which remembers what it added, so the two
    // units need separate objects.
    EXPECT_NE(units[0]->m_ability.front(), units[1]->m_ability.front());
    EXPECT_NE(units[0]->m_rageAbility.front(), units[1]->m_rageAbility.front());

    // Runs twice because the key must be left alone both when the element is first read and when
    // it is already known.
    for (int copy = 0; copy < 2; ++copy) {
        Creature plain;
        plain.m_awakeKey = "own";
        plain.import(m_tables->creature(402));
        EXPECT_EQ(plain.m_ability.size(), 1u);
        EXPECT_EQ(plain.m_awakeKey, "own");
    }
}
