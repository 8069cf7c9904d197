/*
 * Checks how a Skill is read from its table element, rebuilt after a trip over the wire, and cast
 * by heroes and creatures. One inline record serves the import, wire and cast tests; its Probe
 * actions log to a static run list, while notices land in the fixture's recorder. The Probe kind
 * has to be registered before the record is imported, because import turns action names into
 * objects.
 */
#include <gtest/gtest.h>

#include "Battle/Skill.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/Support/ProbeAction.h"
#include "Battle/Support/RoundTrip.h"

namespace {
// Red is priced twice and one action name is unknown, so the record also covers duplicate costs
// and skipped actions.
const char* kFireball =
    R"(<skill id="301" m_name="Fireball" cast_type="monster" ragion_type="1" m_pic="fb" desc="fb_desc"
    beginAnimation="11" hitAnimation="13" hitsoundeff="boom.mp3">
    <Costs><Cost type="red" value="2"/><Cost type="blue" value="2"/><Cost type="red" value="3"/></Costs>
    <Active><Probe/><NotAnAction/><Probe/></Active></skill>)";
}

TEST(SkillImportTest, ReadsTheSkillTableElement) {
    ProbeAction::install();
    auto doc = FakeTables::parse(kFireball);
    Skill skill;
    EXPECT_EQ(skill.import(nullptr), 0);
    ASSERT_EQ(skill.import(doc->RootElement()), 1);
    EXPECT_EQ(skill.m_id, 301);
    EXPECT_EQ(skill.m_name, "Fireball");
    EXPECT_EQ(skill.m_targetKind, 1);
    EXPECT_EQ(skill.m_targetRegion, 1);
    EXPECT_EQ(skill.m_pic, "fb");
    EXPECT_EQ(skill.m_desc, "fb_desc");
    // A repeated colour replaces the earlier value instead of adding to it: red is 2, then 3, and
    // ends as 3. With blue 2 the total below is 5, not 7.
    EXPECT_EQ(skill.m_costs, (std::map<int, int>{{0x1, 3}, {0x100, 2}}));
    // Three actions are listed; the name the factory doesn't know is left out and the import still
    // succeeds.
    EXPECT_EQ(skill.m_actions.size(), 2u);
    EXPECT_EQ(skill.m_beginAnimation, 11);
    EXPECT_EQ(skill.m_fireAnimation, 0);
    EXPECT_EQ(skill.m_hitsoundeff, "boom.mp3");
    EXPECT_EQ(skill.m_firesoundeff, "");
    EXPECT_EQ(skill.m_showDesc, 1);
    EXPECT_EQ(skill.getTotalCost(), 5);
    // The registered kinds are global, and a plain TEST has no fixture destructor to reset them.
    ActionFactory::reset();
}

TEST(SkillImportTest, TargetKindsAndCostColours) {
    struct Row {
        const char* text;
        int kind;
    };
    // The match is case-sensitive: "role" gives 2, while "Role" falls to the same value as any
    // unknown word in this list.
    for (const Row& row : {Row{"none", 0}, Row{"monster", 1}, Row{"role", 2}, Row{"creature", 3},
                           Row{"skill", 8}, Row{"item", 16}, Row{"stone", 32}, Row{"sommon", 64},
                           Row{"Role", 0x11111111}, Row{"", 0x11111111}}) {
        EXPECT_EQ(Skill::targetKindOf(row.text), row.kind) << row.text;
    }
    for (const Row& row : {Row{"red", 0x1}, Row{"blue", 0x100}, Row{"green", 0x1000}, Row{"white", 0x1000000},
                           Row{"black", 0x10000000}, Row{"gray", 0}}) {
        EXPECT_EQ(Skill::costColourOf(row.text), row.kind) << row.text;
    }
}

TEST(SkillWireTest, TravelsAsItsIdAndIsRebuiltFromTheReceiversTable) {
    ScopedTables tables;
    ProbeAction::install();
    tables->addSkill(kFireball);
    auto skill = std::make_shared<Skill>();
    // Only the id is set, so the name, costs and actions of the copy must come from the installed
    // table.
    skill->m_id = 301;
    auto copy = roundTrip(skill);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_name, "Fireball");
    EXPECT_EQ(copy->m_costs.size(), 2u);
    EXPECT_EQ(copy->m_actions.size(), 2u);
    // An id without a table row still arrives as an object with that id, but with nothing filled
    // in.
    skill->m_id = 77;
    auto unknown = roundTrip(skill);
    EXPECT_EQ(unknown->m_id, 77);
    EXPECT_TRUE(unknown->m_costs.empty());
    ActionFactory::reset();
}

class SkillCastTest : public BattleFixture {
protected:
    SkillCastTest() {
        ProbeAction::install();
        m_tables->addSkill(kFireball);
    }
    std::shared_ptr<Skill> fireball() {
        auto skill = std::make_shared<Skill>();
        skill->import(m_tables->skill(301));
        return skill;
    }
};

TEST_F(SkillCastTest, HeroPaysEveryCostAndReportsTheNewMana) {
    auto skill = fireball();
    m_hero1->m_mana[Role::s_red] = 3;
    // Red is covered, but blue is 1 against a cost of 2; one short colour is enough to refuse the
    // cast.
    m_hero1->m_mana[Role::s_blue] = 1;
    EXPECT_FALSE(skill->canCast(m_hero1.get()));
    m_hero1->m_mana[Role::s_blue] = 2;
    ASSERT_TRUE(skill->canCast(m_hero1));
    skill->cast(m_hero1, 1, 42);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_red), 0);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_blue), 0);
    auto used = m_recorder.last<NTF_UseSkill>();
    ASSERT_TRUE(used);
    EXPECT_EQ(used->casterId, m_hero1->m_objectId);
    EXPECT_EQ(used->skillId, 301);
    ASSERT_EQ(ProbeAction::runs().size(), 2u);
    EXPECT_EQ(ProbeAction::runs()[0].kind, 1);
    EXPECT_EQ(ProbeAction::runs()[0].targetType, 1);
    EXPECT_EQ(ProbeAction::runs()[0].targetId, 42);
    auto mana = m_recorder.last<EV_ManaChange>();
    ASSERT_TRUE(mana);
    EXPECT_EQ(mana->roleId, m_hero1->m_objectId);
    // Colours that drop to nothing stay in the notice with a zero, so the receiver learns that
    // they are spent.
    EXPECT_EQ(mana->mana, (IntMap{{0x1, 0}, {0x100, 0}}));
    EXPECT_EQ(skill->m_notedAp, m_hero1->getAp());
}

TEST_F(SkillCastTest, CreatureCastsFreeWithThePowerFactor) {
    auto skill = fireball();
    auto caster = place(1, 0, 25);
    m_hero1->m_ap = 100;
    ASSERT_TRUE(skill->canCast(caster.get()));
    skill->cast(caster, 1, 3);
    // The power comes from the master and is scaled by a factor of the creature: 55 of the hero's
    // 100. The attack below is the creature's own 25.
    EXPECT_EQ(skill->m_notedAp, 55);
    EXPECT_EQ(skill->m_notedAd, 25);
    EXPECT_EQ(ProbeAction::runs().size(), 2u);
    auto mana = m_recorder.last<EV_ManaChange>();
    ASSERT_TRUE(mana);
    // The notice is sent for a free cast too, with no colours in it.
    EXPECT_TRUE(mana->mana.empty());
    caster->m_level = 11;
    caster->m_star = 3;
    caster->m_semiPentacle = 5;
    skill->cast(caster, 1, 3);
    // ((0.9 + 2) + 1.0) / 10 x 1.5 x 0.25 + 0.5 = 0.64625
    EXPECT_EQ(skill->m_notedAp, 64);
}

TEST_F(SkillCastTest, NoMasterNoCast) {
    auto skill = fireball();
    auto loner = std::make_shared<Creature>();
    EXPECT_FALSE(skill->canCast(loner.get()));
    EXPECT_FALSE(skill->canCast(std::shared_ptr<Creature>()));
    Battle empty;
    Creature unseated;
    unseated.m_battle = &empty;
    // Both the two fixture sides and numbers outside them must give a plain refusal when no hero
    // can be found.
    for (int side : {1, 2, 0, 3}) {
        unseated.m_side = side;
        EXPECT_FALSE(skill->canCast(&unseated)) << "a team without a hero, side " << side;
    }
    // cast() is called without canCast() here, so the refusal has to come from cast() itself.
    skill->cast(loner, 0, 0);
    EXPECT_TRUE(ProbeAction::runs().empty());
}

TEST_F(SkillCastTest, FailedCostCheckCastsNothing) {
    auto skill = fireball();
    // The hero has been given no mana in this test, so the check inside cast() stops it before the
    // actions and the notice.
    skill->cast(m_hero1, 0, 0);
    EXPECT_TRUE(ProbeAction::runs().empty());
    EXPECT_FALSE(m_recorder.last<NTF_UseSkill>());
    // Even a refused cast is expected to leave the skill's noted ap equal to the hero's.
    EXPECT_EQ(skill->m_notedAp, m_hero1->getAp());
}
