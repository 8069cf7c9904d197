/*
 * Drives a battle through its turn cycle: choosing the first side, passing the turn from role to
 * role, the creatures' exchange that closes a round, and the arrival of backup cards. Most tests
 * set up units through BattleFixture, finish moves with endMove() and read the outcome from HP,
 * m_round, m_currentSide and the recorded NTF_ChangeTurn notices. The remaining tests cover board
 * results credited to a role, card creatures, scene effects and the attack and skill commands.
 */
#include <gtest/gtest.h>

#include "Battle/AttackCmd.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Battle/Support/BattleFixture.h"
#include "Battle/UseSkillCmd.h"
#include "Model/CardData.h"
#include "platform/base/Log.h"

namespace {
// Returns the lowest id from 8 to 12 whose table row has the colour, or 0 if none matches. The
// scan starts at 1, so the table must hold a row for each id it passes.
int tidOfColour(int colour) {
    for (int tid = 1; tid <= CBejeweledTableMap::kRowCount; ++tid) {
        const auto* row = CBejeweledTableMap::getInstance().find(tid);
        if (row->colour == colour && tid >= 8 && tid <= 12) return tid;
    }
    return 0;
}
}  // namespace

class BattleTurnTest : public BattleFixture {
protected:
    // Fixes the opening side in advance, so neither battle points nor a random draw can change who
    // starts.
    BattleTurnTest() { m_battle->m_firstSide = 1; }
    std::vector<int> turns() const {
        std::vector<int> roles;
        for (const auto& notice : m_recorder.all<NTF_ChangeTurn>()) roles.push_back(notice->roleId);
        return roles;
    }
    // moveEnd() passes the turn only if the current role is marked as having acted, so the flag
    // has to be set first.
    void endMove(const std::shared_ptr<Role>& role) {
        role->m_acted = true;
        m_battle->moveEnd();
    }
};

TEST_F(BattleTurnTest, FirstSideByBattlePointOrADraw) {
    // Zero means undecided; it undoes the choice made in the constructor so that checkFirstTeam()
    // has to compare the sides.
    m_battle->m_firstSide = 0;
    m_hero2->m_mag_w = 5;
    EXPECT_EQ(m_battle->checkFirstTeam(), 2);
    m_hero2->m_mag_w = 0;
    EXPECT_EQ(m_battle->checkFirstTeam(), 2);  // decided once
    Battle tie;
    tie.addRole(1, std::make_shared<Role>(), false);
    tie.addRole(2, std::make_shared<Role>(), false);
    // Two fresh roles have equal battle points, so the scripted draw decides; the odd value 1
    // picks side 2.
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
    // The wolf in slot 2 faces no creature, so its 25 damage goes to the opposing master. This
    // happens only after both sides have moved, and the new round then clears m_acted and returns
    // the turn to side 1.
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
    // The current role has not been marked as acted, so this call must have no effect.
    m_battle->moveEnd();
    EXPECT_TRUE(m_recorder.m_events.empty());
    EXPECT_EQ(m_battle->m_currentSide, 1);
}

TEST_F(BattleTurnTest, StunnedRoleIsPassedOver) {
    m_hero2->m_isStun = 1;
    endMove(m_hero1);
    // With the role of side 2 stunned, the first move already completes the round, and the next
    // notice goes to m_hero1 again.
    EXPECT_EQ(turns(), (std::vector<int>{m_hero1->m_objectId}));
    EXPECT_EQ(m_battle->m_round, 2);
}

TEST_F(BattleTurnTest, DoubleStrikeGivesTheSlotTwoExchanges) {
    auto wolf = place(1, 2, 25, 100);
    wolf->m_doubleStrick = 1;
    int masterHp = m_hero2->m_hp;
    m_battle->creatureAttack();
    // Two blows of 25 make 50. The second call costs another 50, so the double strike is not used
    // up by the first exchange.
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
        // Both rows place their creatures in slot 0, and an occupied slot refuses a new creature.
        m_battle->getTeam(1)->m_creatures.clear();
        m_battle->getTeam(2)->m_creatures.clear();
        auto a = place(1, 0, 50, 100);
        auto b = place(2, 0, 30, 40);
        a->m_firstStrick = row.aFirst ? 1 : 0;
        m_recorder.clear();
        m_battle->creatureAttack();
        EXPECT_LE(b->m_hp, 0) << row.name;
        // B has 40 HP and dies from A's 50 damage in both rows. Its own 30 damage counts only when
        // the blows are simultaneous, leaving A at 100 - 30 = 70; after a first strike A stays at
        // 100.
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
    // Card index 5 belongs to front slot 0 and index 6 to slot 1. The blocker holds slot 1, so
    // only the first card can come at the start.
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
    // The card of slot 0 is spent, so the death of its creature does not bring it back. The card
    // of slot 1 is still unused and appears as soon as the blocker is dead.
    EXPECT_FALSE(m_battle->getTeam(1)->getCreatureByIndex(0));
    blocker->m_hp = 0;
    m_battle->spireBackupSommon();
    ASSERT_TRUE(m_battle->getTeam(1)->getCreatureByIndex(1));
    EXPECT_NE(m_battle->getTeam(1)->getCreatureByIndex(1), blocker);
}

TEST_F(BattleTurnTest, FirstSideByBattlePointsWithOneCoinTossForATie) {
    struct Row {
        const char* name;
        int level1;
        int level2;
        long draw;
        int expected;
        int draws;
    };
    // The row names give the points: level 10 is worth 1200 and level -5 is worth 900, so one
    // level counts 20. Equal levels take one draw, where an even number means side 1 and an odd
    // one side 2; unequal levels take none.
    for (const Row& row : {Row{"1200 against 900", 10, -5, 1, 1, 0}, Row{"900 against 1200", -5, 10, 0, 2, 0},
                           Row{"tie, even draw", 3, 3, 4, 1, 1}, Row{"tie, odd draw", 3, 3, 7, 2, 1}}) {
        Battle battle;
        auto first = std::make_shared<Role>();
        auto second = std::make_shared<Role>();
        first->m_level = row.level1;
        second->m_level = row.level2;
        battle.addRole(1, first, false);
        battle.addRole(2, second, false);
        engine::ScriptedRandom draws{row.draw};
        EXPECT_EQ(battle.checkFirstTeam(), row.expected) << row.name;
        // Puts side 1 far ahead after the decision. The rows that expect side 2 would change here
        // if the points were compared again.
        first->m_level = row.level2 + 100;
        EXPECT_EQ(battle.checkFirstTeam(), row.expected) << row.name;
        // initBattle() must adopt the side already chosen; a second coin toss would raise the
        // number of draws taken above the expected one.
        battle.initBattle();
        EXPECT_EQ(battle.m_currentSide, row.expected) << row.name;
        EXPECT_EQ(draws.taken(), row.draws) << row.name;
    }
}

TEST_F(BattleTurnTest, SwapWithoutAMatchKeepsTheMoverAndDropsTheWaitingCast) {
    m_battle->setPendingCmd(std::make_shared<UseSkillCmd>(101, m_hero1->m_objectId));
    CCAnalysisRequest move;
    // Starting the analysis marks the role as having acted. If the result holds no wave,
    // endAnalysisS() takes the mark back, so the same role may move again, and it discards the
    // pending command.
    m_battle->runAnalysis(1, move);
    EXPECT_TRUE(m_hero1->m_acted);
    CCWaves none;
    m_battle->endAnalysisS(1, none);
    EXPECT_FALSE(m_hero1->m_acted);
    EXPECT_EQ(m_battle->getCurrentRole(), m_hero1);
    EXPECT_TRUE(m_recorder.all<NTF_ChangeTurn>().empty());
    EXPECT_FALSE(m_battle->getPendingCmd());
}

TEST_F(BattleTurnTest, ResolvedMoveCreditsTheCurrentRoleThenPassesTheTurn) {
    int red = tidOfColour(Role::s_red);
    // Zero is the helper's answer for a missing colour; the waves below need a real stone id.
    ASSERT_NE(red, 0);
    CCAnalysis swap;
    swap.type = AT_SWAP;
    CCAnalysis clear;
    clear.type = AT_ELIMINATE;
    clear.eliminate = {{{0, 5, 1, red, 1}, {1, 5, 0, red, 2}, {2, 5, 0, red, 3}}};
    // The swap forms a wave of its own and clears nothing. The second wave removes three red
    // stones, which become one EV_Eliminate with count 3 for the role whose move it was.
    CCWaves waves = {{swap}, {clear}};
    m_battle->moveBegin();
    m_battle->endAnalysisS(1, waves);
    auto cleared = m_enemyRecorder.all<EV_Eliminate>();
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0]->roleId, m_hero1->m_objectId);
    EXPECT_EQ(cleared[0]->colour, Role::s_red);
    EXPECT_EQ(cleared[0]->count, 3);
    EXPECT_EQ(turns(), (std::vector<int>{m_hero2->m_objectId}));
}

TEST_F(BattleTurnTest, RolesThatCannotActArePassedOverInTurnOrder) {
    RecordingController thirdsController{1};
    auto third = std::make_shared<Role>();
    third->setControl(&thirdsController);
    m_battle->addRole(1, third, false);
    // The third role shares side 1 with m_hero1 and would be next. Being stunned, it is skipped
    // and marked as having acted, so the turn goes on to side 2.
    third->m_isStun = 1;
    endMove(m_hero1);
    EXPECT_EQ(turns(), (std::vector<int>{m_hero2->m_objectId})) << "the stunned second role gets no notice";
    EXPECT_TRUE(third->m_acted);
    // A nonzero m_attackable bars the role from acting. In round 2 m_hero1 is therefore passed
    // over and the third role, no longer stunned, gets the notice.
    m_hero1->m_attackable = 1;
    third->m_isStun = 0;
    endMove(m_hero2);
    EXPECT_EQ(m_battle->m_round, 2);
    EXPECT_EQ(turns(), (std::vector<int>{m_hero2->m_objectId, third->m_objectId}));
    EXPECT_TRUE(m_hero1->m_acted);
}

TEST_F(BattleTurnTest, BattleInWhichNobodyCanActWaitsAfterBoundedIdleRounds) {
    m_hero1->m_isStun = 1;
    m_hero2->m_isStun = 1;
    engine::LogCapture log;
    endMove(m_hero1);
    // Each idle round advances the counter, from 1 up to 101. The limit keeps the search for a
    // role from running endlessly within this one moveEnd() call.
    EXPECT_EQ(m_battle->m_round, 1 + Battle::s_maxIdleRounds);
    EXPECT_TRUE(m_recorder.all<NTF_ChangeTurn>().empty());
    EXPECT_TRUE(log.contains("Battle 7: no role could act for 100 rounds; waiting"));
    EXPECT_FALSE(m_battle->m_ended);
    m_hero2->m_isStun = 0;
    // The battle was only waiting, not ended: once a role can act again, another moveEnd() resumes
    // the search and finds it.
    m_battle->moveEnd();
    EXPECT_EQ(turns(), (std::vector<int>{m_hero2->m_objectId}));
}

TEST_F(BattleTurnTest, EndedBattleOffersNoTurnAndStartsNoNewRound) {
    m_battle->m_ended = true;
    endMove(m_hero1);
    // Set by hand, because the ended battle did not pass the turn to side 2 after the first move.
    m_battle->m_currentSide = 2;
    endMove(m_hero2);
    EXPECT_EQ(m_battle->m_round, 1);
    EXPECT_TRUE(turns().empty());
}

TEST_F(BattleTurnTest, ExchangeOfOneSlot) {
    // Where an unbreakable creature's blow lands is the damage rules' business.
    constexpr int kAny = -1;
    struct Row {
        const char* name;
        bool a;
        bool b;
        void (*setup)(Creature& a, Creature& b);
        int aLoss;
        int bLoss;
        int master2Loss;
        int master1Loss;
    };
    // The numbers are the losses of A, B, master 2 and master 1. A stunned creature takes a blow
    // without answering, whereas one merely barred from attacking still strikes back at a
    // breakable foe for 20. In the row with the first strike A loses 200 of its 100 HP, so HP may
    // fall below zero, and B is not hit. A creature without an opponent hits the opposing master.
    const Row rows[] = {
        {"neither can act", true, true, [](Creature& a, Creature& b) { a.m_attackable = b.m_attackable = 1; },
         0, 0, 0, 0},
        {"stunned striker", true, true, [](Creature& a, Creature&) { a.m_isStun = 1; }, 30, 0, 0, 0},
        {"barred from attacking, breakable foe", true, true,
         [](Creature& a, Creature&) { a.m_attackable = 1; }, 30, 20, 0, 0},
        {"barred from attacking, unbreakable foe", true, true,
         [](Creature& a, Creature& b) {
             a.m_attackable = 1;
             b.m_unBreakAble = 1;
         },
         kAny, 0, 0, kAny},
        {"B strikes first and kills", true, true,
         [](Creature&, Creature& b) {
             b.m_firstStrick = 1;
             b.m_ad = 200;
         },
         200, 0, 0, 0},
        {"lone creature of side 2", false, true, [](Creature&, Creature&) {}, 0, 0, 0, 30},
        {"lone creature that cannot act", false, true, [](Creature&, Creature& b) { b.m_isStun = 1; }, 0, 0,
         0, 0},
    };
    for (const Row& row : rows) {
        for (int side = 1; side <= 2; ++side) m_battle->getTeam(side)->m_creatures.clear();
        m_hero1->recover(-1);
        m_hero2->recover(-1);
        int hp1 = m_hero1->m_hp;
        int hp2 = m_hero2->m_hp;
        // Stand in for an empty slot, so that each setup function gets two valid references;
        // changes to them affect nothing in the battle.
        Creature spareA;
        Creature spareB;
        auto a = row.a ? place(1, 1, 20, 100) : nullptr;
        auto b = row.b ? place(2, 1, 30, 100) : nullptr;
        row.setup(a ? *a : spareA, b ? *b : spareB);
        // HP is read after the setup, so the differences below contain only what the exchange
        // cost.
        int aHp = a ? a->m_hp : 0;
        int bHp = b ? b->m_hp : 0;
        m_battle->creatureAttack();
        auto expectLoss = [&](int loss, int expected) {
            if (expected == kAny) return;
            EXPECT_EQ(loss, expected) << row.name;
        };
        if (a) expectLoss(aHp - a->m_hp, row.aLoss);
        if (b) expectLoss(bHp - b->m_hp, row.bLoss);
        expectLoss(hp2 - m_hero2->m_hp, row.master2Loss);
        expectLoss(hp1 - m_hero1->m_hp, row.master1Loss);
    }
}

TEST_F(BattleTurnTest, SpireBackupWaitsForItsFrontSlotAndComesOnce) {
    m_tables->addCreature(R"(<creature id="1201" m_name="Warden" hp="100" rank="1" ad="1"/>)");
    m_tables->addPlainEffect(4, 1, 1, 2);
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = 1201;
    m_hero1->m_levelOverride = 0;
    m_hero1->m_spireCards[5] = card;
    auto blocker = place(1, 0, 1, 100);
    // Two moves, one for each side, make a full round; the backup is thus tested through the
    // normal turn flow instead of a direct call.
    auto roundTrip = [&] {
        endMove(m_battle->getCurrentRole());
        endMove(m_battle->getCurrentRole());
    };
    roundTrip();
    EXPECT_EQ(m_battle->m_round, 2);
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureByIndex(0), blocker);
    // A card that finds its slot occupied is not marked as used, which is what allows it to come
    // in a later round.
    EXPECT_FALSE(m_battle->isBackupSommoned(1, 5));
    blocker->m_hp = 0;
    roundTrip();
    auto backup = m_battle->getTeam(1)->getCreatureByIndex(0);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->m_name, "Warden");
    EXPECT_TRUE(m_battle->isBackupSommoned(1, 5));
    roundTrip();
    EXPECT_EQ(m_battle->getTeam(1)->getCreatureByIndex(0), backup);
    EXPECT_EQ(m_recorder.all<NTF_Sommon>().size(), 1u);
}

TEST_F(BattleTurnTest, CardCreatureTakesTheMastersLevelRules) {
    m_tables->addCreature(R"(<creature id="1201" hp="100" rank="1" ad="10"/>)");
    struct Row {
        const char* name;
        int levelOverride;
        bool livePvP;
        bool opening;
        int level;
        int star;
        int semi;
        int awake;
    };
    // An override of -1 means none. The live duel replaces the card's level 7 by 50; the override
    // of 23 also replaces star 3 by 2 and semi 1 by 4 but leaves the awakening at 2. A creature
    // that is not part of the opening keeps level and star and loses the awakening.
    for (const Row& row :
         {Row{"the card's own", -1, false, true, 7, 3, 1, 2}, Row{"live duel", -1, true, true, 50, 3, 1, 2},
          Row{"spire override", 23, false, true, 23, 2, 4, 2},
          Row{"backup keeps no awakening", -1, false, false, 7, 3, 1, 0}}) {
        CardData card;
        card.m_cardIndex = 1201;
        card.m_level = 7;
        card.m_star = 3;
        card.m_semiPentacle = 1;
        card.m_awake = 2;
        Role master;
        master.m_levelOverride = row.levelOverride;
        master.m_livePvP = row.livePvP;
        // A created creature takes exactly the next object id, while an unknown card, tested after
        // the loop, must not consume one.
        int next = m_battle->m_lastObjectId + 1;
        auto creature = m_battle->createCardCreature(master, card, row.opening);
        ASSERT_TRUE(creature) << row.name;
        EXPECT_EQ(creature->m_objectId, next) << row.name;
        EXPECT_EQ(creature->m_level, row.level) << row.name;
        EXPECT_EQ(creature->m_summonLevel, row.level) << row.name;
        EXPECT_EQ(creature->m_star, row.star) << row.name;
        EXPECT_EQ(creature->m_semiPentacle, row.semi) << row.name;
        EXPECT_EQ(creature->m_awake, row.awake) << row.name;
    }
    CardData unknown;
    unknown.m_cardIndex = 9999;
    int before = m_battle->m_lastObjectId;
    EXPECT_FALSE(m_battle->createCardCreature(*m_hero1, unknown, true));
    EXPECT_EQ(m_battle->m_lastObjectId, before);
}

TEST_F(BattleTurnTest, SceneBossEffectsOnlyInItsOwnBattle) {
    m_tables->addPlainEffect(45, -1);
    m_tables->addPlainEffect(46, -1);
    m_hero2->m_creatureId = Battle::s_sceneBossId;
    // The role already has the boss's creature id, but m_npcRoleId does not match yet. Both have
    // to match before the effects are given, and then only m_hero2 receives them.
    m_battle->onActiveSceneActEffect();
    EXPECT_FALSE(m_hero2->findEffect(45));
    m_battle->m_npcRoleId = Battle::s_sceneBossId;
    m_battle->onActiveSceneActEffect();
    EXPECT_TRUE(m_hero2->findEffect(45));
    EXPECT_TRUE(m_hero2->findEffect(46));
    EXPECT_FALSE(m_hero1->findEffect(45));
    m_battle->endBattle();
    // endBattle() empties the teams; the fixture's own pointer keeps the role readable, so the
    // removal of its effects can still be checked.
    EXPECT_FALSE(m_hero2->findEffect(45));
    EXPECT_FALSE(m_hero2->findEffect(46));
    EXPECT_TRUE(m_battle->m_ended);
    EXPECT_TRUE(m_battle->getTeam(1)->m_roles.empty());
    EXPECT_TRUE(m_battle->getTeam(2)->m_roles.empty());
}

TEST_F(BattleTurnTest, CommandsRunOnlyForUnitsTheyCanFind) {
    EXPECT_EQ(UseSkillCmd().getType(), "skill");
    EXPECT_EQ(AttackCmd().getType(), "attack");
    // A result of 0 means that nothing was carried out, whether the role is unknown or does not
    // hold the skill. The attack returns 1 after taking its 40 damage from the target, and 0 for a
    // target id that matches no unit.
    EXPECT_EQ(UseSkillCmd(101, 99).excute(m_battle.get(), 0, 0), 0) << "unknown role";
    EXPECT_EQ(UseSkillCmd(101, m_hero1->m_objectId).excute(m_battle.get(), 0, 0), 0) << "skill not held";
    AttackCmd hit;
    hit.m_damage = 40;
    hit.m_attackerId = m_hero1->m_objectId;
    int hp = m_hero2->m_hp;
    EXPECT_EQ(hit.excute(m_battle.get(), 0, m_hero2->m_objectId), 1);
    EXPECT_EQ(m_hero2->m_hp, hp - 40);
    EXPECT_EQ(hit.excute(m_battle.get(), 0, 99), 0);
}
