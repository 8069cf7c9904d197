#include <gtest/gtest.h>

#include "Battle/Support/BattleFixture.h"
#include "Model/CardData.h"

class BattleTurnTest : public BattleFixture {
protected:
    BattleTurnTest() { m_battle->m_firstSide = 1; }
    std::vector<int> turns() const {
        std::vector<int> roles;
        for (const auto& notice : m_recorder.all<NTF_ChangeTurn>()) roles.push_back(notice->roleId);
        return roles;
    }
    void endMove(const std::shared_ptr<Role>& role) {
        role->m_acted = true;
        m_battle->moveEnd();
    }
};

TEST_F(BattleTurnTest, FirstSideByBattlePointOrADraw) {
    m_battle->m_firstSide = 0;
    m_hero2->m_mag_w = 5;
    EXPECT_EQ(m_battle->checkFirstTeam(), 2);
    m_hero2->m_mag_w = 0;
    EXPECT_EQ(m_battle->checkFirstTeam(), 2);  // decided once
    Battle tie;
    tie.addRole(1, std::make_shared<Role>(), false);
    tie.addRole(2, std::make_shared<Role>(), false);
    engine::ScriptedRandom draws{1};
    EXPECT_EQ(tie.checkFirstTeam(), 2);
}

TEST_F(BattleTurnTest, SidesAlternateAndTheRoundEndsWithTheExchange) {
    auto wolf = place(1, 2, 25, 100);
    int masterHp = m_hero2->m_hp;
    endMove(m_hero1);
    EXPECT_EQ(turns(), (std::vector<int>{m_hero2->m_objectId}));
    EXPECT_EQ(m_battle->m_currentSide, 2);
    endMove(m_hero2);
    EXPECT_EQ(m_hero2->m_hp, masterHp - 25);
    EXPECT_EQ(m_battle->m_round, 2);
    EXPECT_EQ(m_battle->m_currentSide, 1);
    EXPECT_FALSE(m_hero1->m_acted);
    auto notice = m_recorder.last<NTF_ChangeTurn>();
    EXPECT_EQ(notice->roleId, m_hero1->m_objectId);
    EXPECT_EQ(notice->playerId, 1);
    EXPECT_EQ(notice->round, 2);
}

TEST_F(BattleTurnTest, MoveThatDidNotHappenKeepsTheTurn) {
    m_battle->moveEnd();
    EXPECT_TRUE(m_recorder.m_events.empty());
    EXPECT_EQ(m_battle->m_currentSide, 1);
}

TEST_F(BattleTurnTest, StunnedRoleIsPassedOver) {
    m_hero2->m_isStun = 1;
    endMove(m_hero1);
    EXPECT_EQ(turns(), (std::vector<int>{m_hero1->m_objectId}));
    EXPECT_EQ(m_battle->m_round, 2);
}

TEST_F(BattleTurnTest, DoubleStrikeGivesTheSlotTwoExchanges) {
    auto wolf = place(1, 2, 25, 100);
    wolf->m_doubleStrick = 1;
    int masterHp = m_hero2->m_hp;
    m_battle->creatureAttack();
    EXPECT_EQ(m_hero2->m_hp, masterHp - 50);
    m_battle->creatureAttack();
    EXPECT_EQ(m_hero2->m_hp, masterHp - 100);
}

TEST_F(BattleTurnTest, FirstStrikeThatKillsIsNotAnswered) {
    struct Row {
        const char* name;
        bool aFirst;
        bool bStrikes;
    };
    for (const Row& row : {Row{"first strike", true, false}, Row{"simultaneous", false, true}}) {
        m_battle->getTeam(1)->m_creatures.clear();
        m_battle->getTeam(2)->m_creatures.clear();
        auto a = place(1, 0, 50, 100);
        auto b = place(2, 0, 30, 40);
        a->m_firstStrick = row.aFirst ? 1 : 0;
        m_recorder.clear();
        m_battle->creatureAttack();
        EXPECT_LE(b->m_hp, 0) << row.name;
        EXPECT_EQ(a->m_hp, row.bStrikes ? 70 : 100) << row.name;
        EXPECT_EQ(m_recorder.all<EV_CreatureDie>().size(), 1u) << row.name;
    }
}

TEST_F(BattleTurnTest, SpireBackupFillsItsFrontSlotOnce) {
    m_tables->addCreature(R"(<creature id="1201" hp="100" rank="1" ad="20"/>)");
    m_tables->addPlainEffect(4, 1, 1, 2);
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = 1201;
    card->m_level = 7;
    m_hero1->m_spireCards[5] = card;
    m_hero1->m_spireCards[6] = card;
    auto blocker = place(1, 1);
    m_battle->spireBackupSommon();
    auto backup = m_battle->getTeam(1)->getCreatureByIndex(0);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->m_level, 7);
    EXPECT_TRUE(backup->findEffect(4));
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureByIndex(1), blocker);
    backup->m_hp = 0;
    m_battle->spireBackupSommon();
    EXPECT_FALSE(m_battle->getTeam(1)->getCreatureByIndex(0));
    blocker->m_hp = 0;
    m_battle->spireBackupSommon();
    ASSERT_TRUE(m_battle->getTeam(1)->getCreatureByIndex(1));
    EXPECT_NE(m_battle->getTeam(1)->getCreatureByIndex(1), blocker);
}
