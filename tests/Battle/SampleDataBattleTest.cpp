/*
 * Runs one skill cast and one scan of action names against the loaded resource documents instead
 * of inline records. The fixture constructor takes out the fake tables its base installed and then
 * loads the resources, so DataTables::get() answers from them in both tests. The first test
 * follows a skill from its table row through equipping, the cost check and the cast to the damage.
 * The second walks the raw documents and asks ActionFactory for each name it collected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Battle/Skill.h"
#include "Battle/Support/BattleFixture.h"
#include "Model/GameRes.h"
#include "ResTestFolder.h"

// The two-hero battle on the game's own data set.
class SampleDataBattleTest : public BattleFixture {
protected:
    SampleDataBattleTest() {
        // The ScopedTables member of the base has already installed empty fake tables, which would
        // hide the sample records from every lookup below.
        DataTables::reset();
        GameRes::loadRes(false);
    }

    // Members are built before the constructor body runs, so the folder is in place when loadRes
    // is called.
    ResTestFolder m_folder{VELMORA_RESOURCES};
};

TEST_F(SampleDataBattleTest, SmiteCastFromTheSkillTablePaysAndHits) {
    ASSERT_TRUE(DataTables::get().skill(102));
    ASSERT_EQ(m_hero1->equipSkillById(102, 0), 1);
    auto smite = m_hero1->findSkill(102, true);
    EXPECT_EQ(smite->m_targetKind, 1);
    EXPECT_EQ(smite->m_costs, (std::map<int, int>{{Role::s_white, 4}}));
    ASSERT_EQ(smite->m_actions.size(), 1u);

    auto wolf = std::make_shared<Creature>();
    wolf->import(DataTables::get().creature(2001));
    wolf->m_summonLevel = 1;
    wolf->m_objectId = ++m_battle->m_lastObjectId;
    ASSERT_TRUE(m_battle->sommon(wolf, m_hero2.get(), 0));
    EXPECT_EQ(wolf->m_hp, 320);

    // Five white mana against a cost of 4 leaves 1, checked below on the hero and in the notice.
    m_hero1->m_mana[Role::s_white] = 5;
    ASSERT_TRUE(smite->canCast(m_hero1.get()));
    smite->cast(m_hero1, 1, wolf->m_objectId);
    EXPECT_EQ(m_hero1->getCurrentMana(Role::s_white), 1);
    // The scaled part is cut towards zero: with an ap of 12, 12 * 0.6 = 7.2 adds 7, so 97 damage
    // would leave 223.
    EXPECT_EQ(wolf->m_hp, 320 - (90 + static_cast<int>(m_hero1->getAp() * 0.6)));
    auto mana = m_recorder.last<EV_ManaChange>();
    ASSERT_TRUE(mana);
    EXPECT_EQ(mana->mana, (IntMap{{Role::s_white, 1}}));
    EXPECT_EQ(m_recorder.last<NTF_UseSkill>()->skillId, 102);
}

namespace {
// Every element below a list element of that name, anywhere in the document.
void collectActions(const TiXmlElement* element, const std::set<std::string>& lists,
                    std::set<std::string>& names) {
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (lists.count(child->ValueStr())) {
            for (auto* action = child->FirstChildElement(); action; action = action->NextSiblingElement()) {
                names.insert(action->ValueStr());
            }
        }
        // The walk also descends into list elements, so a list nested inside an action is found as
        // well.
        collectActions(child, lists, names);
    }
}
}  // namespace

TEST_F(SampleDataBattleTest, EveryActionInTheDataIsAKnownKind) {
    const std::set<std::string> lists = {"Active",  "ActivePerRound", "DeathActive",
                                         "ability", "rageAbility",    "deathAbility"};
    std::set<std::string> names;
    for (TiXmlDocument* doc : {&GameRes::doc_skill, &GameRes::doc_effect, &GameRes::doc_creature,
                               &GameRes::doc_awake, &GameRes::doc_gemEffect, &GameRes::doc_fateEffect}) {
        ASSERT_TRUE(doc->RootElement());
        collectActions(doc->RootElement(), lists, names);
    }
    // Without this bound, an empty set of names would let the loop below pass having checked
    // nothing.
    EXPECT_GT(names.size(), 20u);
    for (const auto& name : names) EXPECT_TRUE(ActionFactory::createIns(name)) << name;
}
