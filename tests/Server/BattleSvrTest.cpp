/*
 * Drives BattleSvr the way clients do: requests go in through the fixture's helpers, and the
 * checks read both the battle's state and the notices recorded for each player. The cases follow a
 * battle's life from creation and joining through start, moves and skills to its end, and then
 * cover automatic play and events that a battle posts itself. Most of them begin with duel(),
 * which leaves A on the move in round 1 and the record empty. Requests are handled inside send(),
 * while the end of a battle and queued computer turns need m_server.tick(). Checks for silence
 * depend on clearing m_network.sent at the right moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Battle/BattleCmd.h"
#include "Battle/BattleCodes.h"
#include "Battle/Board/CBejeweledBoardS.h"
#include "Battle/UseSkillCmd.h"
#include "Server/AI.h"
#include "Server/BattleServerFixture.h"
#include "Server/Player.h"
#include "platform/base/Log.h"

namespace {
// Compares the stone kinds of the 6 by 6 cells and nothing else, so two boards count as equal when
// their layouts match.
bool sameTids(const CBBInit& a, const CBBInit& b) {
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (a.m_TID[y][x] != b.m_TID[y][x]) return false;
        }
    }
    return true;
}
}  // namespace

using BattleSvrTest = BattleServerFixture;

// ---- Creation and joining ----

TEST_F(BattleSvrTest, BattleIdsCountFromOneInEveryServer) {
    int pid = enter();
    hero(pid);
    create(pid, 0);
    create(pid, 0);
    EXPECT_TRUE(m_svr->findBattle(1));
    EXPECT_TRUE(m_svr->findBattle(2));
    // A second server beside the first starts again at 1, so the counter belongs to the server and
    // is not shared by the process.
    ServerLogic other;
    other.init(&m_network);
    auto battles = std::dynamic_pointer_cast<BattleSvr>(other.findSubSystem("battle"));
    EXPECT_EQ(battles->getNextBattleId(), 1);
}

TEST_F(BattleSvrTest, ComputerBattleSeatsTheTableOpponentAsObjectOne) {
    int pid = enter();
    auto mine = hero(pid);
    // Selecting the hero may have sent something; clearing here leaves only what the creation
    // causes.
    m_network.sent.clear();
    create(pid, 0, 101, 500);
    auto battle = m_svr->findBattle(1);
    ASSERT_TRUE(battle);
    auto opponent = battle->getTeam(2)->getRoleByIndex(0);
    ASSERT_TRUE(opponent);
    // The opponent is seated before the creator, so it gets object id 1 and the player's hero gets
    // 2.
    EXPECT_EQ(opponent->m_objectId, 1);
    EXPECT_EQ(opponent->m_creatureId, 101);
    // The npcHp of the request sets both the current and the highest hp.
    EXPECT_EQ(opponent->getHp(), 500);
    EXPECT_EQ(opponent->getMaxHp(), 500);
    // Control type 1 is the computer. Its AI is registered under the opponent's object id, here 1.
    EXPECT_EQ(opponent->getControl()->getType(), 1);
    EXPECT_EQ(m_svr->getComputerOpponents().count(1), 1u);
    EXPECT_EQ(mine->m_objectId, 2);
    EXPECT_EQ(battle->getTeam(1)->getRoleByIndex(0), mine);
    auto joined = all<RSP_JoinBattle>(pid);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->result, 0);
    EXPECT_EQ(joined[0]->battleId, 1);
}

TEST_F(BattleSvrTest, SideTwoBySeatingRuleOfTheMode) {
    struct Row {
        int mode;
        bool opponentSeated;
        bool tableOpponent;
    };
    // Mode 0 ignores the role passed in and seats the one from the table, mode 1 leaves side 2
    // empty for a player to join, and modes 2 to 4 seat the role passed in.
    for (const Row& row : {Row{0, false, true}, Row{1, false, false}, Row{2, true, false},
                           Row{3, true, false}, Row{4, true, false}}) {
        // A new player for each row keeps findBattleWithPlayer() from finding the battle of an
        // earlier row.
        int pid = enter();
        hero(pid);
        auto stored = std::make_shared<Role>();
        create(pid, row.mode, 101, 0, stored);
        auto battle = m_svr->findBattleWithPlayer(pid);
        ASSERT_TRUE(battle) << "mode " << row.mode;
        auto side2 = battle->getTeam(2)->getRoleByIndex(0);
        EXPECT_EQ(side2 == stored, row.opponentSeated) << "mode " << row.mode;
        // In mode 1 side2 is null, so it is tested before its creature id is read.
        EXPECT_EQ(side2 && side2->m_creatureId == 101, row.tableOpponent) << "mode " << row.mode;
        if (side2) {
            EXPECT_EQ(side2->getControl()->getType(), 1) << "mode " << row.mode;
        }
    }
}

TEST_F(BattleSvrTest, CreationNeedsAKnownSenderAndSeatsOnlyAChosenRole) {
    // Player 42 never entered the server, so no battle may come of the request.
    create(42, 0);
    EXPECT_TRUE(m_svr->getBattles().empty());
    int pid = enter();
    m_network.sent.clear();
    // This player entered but chose no hero: the battle exists, yet side 1 stays empty and no join
    // answer goes out.
    create(pid, 0);
    auto battle = m_svr->findBattle(1);
    ASSERT_TRUE(battle);
    EXPECT_TRUE(battle->getTeam(1)->m_roles.empty());
    EXPECT_TRUE(m_network.sent.empty());
}

TEST_F(BattleSvrTest, RandomJoinTakesOnlyAnOpenDuelOfAnotherPlayer) {
    int host = enter();
    int guest = enter();
    hero(host, 10);
    auto guestHero = hero(guest);
    // With no battle to join, the answer is still sent, with result -1 and battle id 0.
    send(REQ_RandomJoinBattle::create(), guest);
    auto answers = all<RSP_JoinBattle>(guest);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->result, -1);
    EXPECT_EQ(answers[0]->battleId, 0);

    create(host, 0);   // 1: against the computer
    create(guest, 1);  // 2: the guest's own duel, left for a new hero
    // A player whose hero sits in a battle may not join another, so the guest needs a new hero
    // after creating battle 2.
    guestHero = hero(guest);
    create(host, 1);  // 3: open
    create(host, 1);  // 4: open
    create(host, 1);  // 5: started below, so closed
    auto closed = m_svr->findBattle(5);
    // An empty role is enough to fill side 2, which lets initBattle() run without a second client.
    closed->addRole(2, std::make_shared<Role>(), false);
    closed->initBattle();
    m_network.sent.clear();
    // The duels open to the guest are 3 and 4 in that order, so a draw of 1 takes the second,
    // battle 4.
    engine::ScriptedRandom draw{1};
    send(REQ_RandomJoinBattle::create(), guest);
    answers = all<RSP_JoinBattle>(guest);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->result, 0);
    EXPECT_EQ(answers[0]->battleId, 4);
    EXPECT_EQ(m_svr->findBattle(4)->getTeam(2)->getRoleByIndex(0), guestHero);

    // Battle 4 now has its side 2; the only open duel left is 3.
    int third = enter();
    hero(third);
    send(REQ_RandomJoinBattle::create(), third);
    EXPECT_EQ(all<RSP_JoinBattle>(third).back()->battleId, 3);
}

TEST_F(BattleSvrTest, PlayerWithABattleCannotJoinAnother) {
    int host = enter();
    int guest = enter();
    hero(host);
    auto guestHero = hero(guest);
    create(host, 1);
    create(guest, 1);  // the guest's own duel waits
    m_network.sent.clear();
    send(REQ_RandomJoinBattle::create(), guest);
    auto answers = all<RSP_JoinBattle>(guest);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->result, -1);
    EXPECT_EQ(answers[0]->battleId, 0);
    // The refusal must leave no trace: the host's duel keeps its empty side 2 and the guest still
    // belongs to battle 2.
    EXPECT_TRUE(m_svr->findBattle(1)->getTeam(2)->m_roles.empty());
    EXPECT_EQ(m_svr->findBattleWithPlayer(guest), m_svr->findBattle(2));
}

// ---- Start ----

TEST_F(BattleSvrTest, StartHoldsEverythingAfterTheBoardUntilEntryIsConfirmed) {
    int pid = enter();
    // Level 10 makes the player's side move first, and role 2 brings the two-card deck that is
    // counted below.
    auto mine = hero(pid, 10, 2);
    create(pid, 0, 101);
    m_network.sent.clear();
    start(pid, 10102);
    auto early = sentTo(pid);
    // Before the client confirms entry it gets these two events alone; summons, mana and the first
    // turn wait on the server.
    ASSERT_EQ(idsOf(early),
              (std::vector<unsigned short>{RSP_RoleReady::s_eventId, NTF_BattleBegin::s_eventId}));
    auto ready = std::dynamic_pointer_cast<RSP_RoleReady>(early[0].event);
    EXPECT_EQ(ready->roleId, mine->m_objectId);
    EXPECT_EQ(ready->side, 1);
    auto begin = std::dynamic_pointer_cast<NTF_BattleBegin>(early[1].event);
    auto battle = m_svr->findBattle(1);
    EXPECT_EQ(begin->battle, battle);
    CBBInit server;
    battle->getBoard().getBBInit(server);
    // The client fills its board from this notice, so it has to equal the server's board cell for
    // cell.
    EXPECT_EQ(*begin->board, server);

    enterOk(pid);
    auto later = sentTo(pid);
    ASSERT_GT(later.size(), 2u);
    std::vector<unsigned short> flushed;
    // The record was not cleared after the start, so the first two deliveries are the early ones
    // and the flushed events begin at index 2.
    for (size_t i = 2; i < later.size(); ++i) flushed.push_back(later[i].id());
    EXPECT_EQ(flushed.front(), NTF_Sommon::s_eventId);
    // The turn notice must close the flushed events, because a client may act on it as soon as it
    // arrives.
    EXPECT_EQ(flushed.back(), NTF_ChangeTurn::s_eventId);
    auto turn = std::dynamic_pointer_cast<NTF_ChangeTurn>(later.back().event);
    EXPECT_EQ(turn->roleId, mine->m_objectId);
    EXPECT_EQ(turn->playerId, pid);
    EXPECT_EQ(turn->round, 1);
    // The deck's two cards are on the board before the first turn.
    EXPECT_EQ(battle->getTeam(1)->getCreatureCount(), 2);
    EXPECT_EQ(std::count(flushed.begin(), flushed.end(), EV_ManaChange::s_eventId) > 0, true);
}

TEST_F(BattleSvrTest, StageChoosesTheFixedBoardOrARandomOne) {
    struct Row {
        int stage;
        bool fixed;
    };
    int pid = enter();
    // Stage 10101 has its own layout, while 10102 and 10103 share the layout of 10102. Other
    // stages, such as 0 and 10104, get a random board, which must differ from the reference; the
    // fixture's fixed seed keeps that outcome repeatable.
    for (const Row& row :
         {Row{10101, true}, Row{10102, true}, Row{10103, true}, Row{0, false}, Row{10104, false}}) {
        // One player runs through all rows, so each row needs a new hero that is not seated in the
        // battle before.
        hero(pid, 10);
        create(pid, 0);
        start(pid, row.stage);
        enterOk(pid);
        CBejeweledBoardS reference;
        reference.fixedInit(row.stage == 10101 ? 10101 : 10102);
        CBBInit expected;
        CBBInit actual;
        reference.getBBInit(expected);
        // The begin notices of earlier rows are still in the record, so the last one belongs to
        // this row.
        actual = *all<NTF_BattleBegin>(pid).back()->board;
        EXPECT_EQ(sameTids(expected, actual), row.fixed) << "stage " << row.stage;
    }
}

TEST_F(BattleSvrTest, StartIsIgnoredFromOthersWithoutASecondSideAndWhenRunning) {
    int host = enter();
    int guest = enter();
    hero(host, 10);
    hero(guest);
    create(host, 1);
    // Starting needs a role on both sides and the creator as sender; a request that fails either
    // rule gets no begin notice.
    start(host);  // nobody joined yet
    EXPECT_TRUE(all<NTF_BattleBegin>(host).empty());
    send(REQ_RandomJoinBattle::create(), guest);
    start(guest);  // not the creator
    EXPECT_TRUE(all<NTF_BattleBegin>(host).empty());
    start(host);
    // The second request finds the battle running and must not send another begin notice to either
    // player.
    start(host);
    EXPECT_EQ(all<NTF_BattleBegin>(host).size(), 1u);
    EXPECT_EQ(all<NTF_BattleBegin>(guest).size(), 1u);
}

// ---- Moves ----

TEST_F(BattleSvrTest, UnplaceableSwapsChangeNothing) {
    auto battle = duel();
    // One pair makes no line and the other does. The matching pair is used in the rows that must
    // fail for their kind or sender, so that a missing line cannot be the cause.
    auto [idleA, idleB] = idleSwap(*battle);
    auto [a, b] = matchingSwap(*battle);
    // The board is saved once, before the first row, so a change made by any row also shows in the
    // rows after it.
    CBBInit before;
    battle->getBoard().getBBInit(before);
    struct Row {
        const char* name;
        int pid;
        CCXY a;
        CCXY b;
        int kind;
    };
    // Kind 1 is the plain swap; coordinates run from 0 to 5, so column 6 is off the board. A
    // refused swap sends nothing, leaves A on the move and does not mark A as having acted.
    for (const Row& row :
         {Row{"not neighbours", m_a, {0, 0}, {2, 0}, 1}, Row{"diagonal", m_a, {0, 0}, {1, 1}, 1},
          Row{"off the board", m_a, {5, 0}, {6, 0}, 1}, Row{"stone change", m_a, a, b, 10},
          Row{"other kind", m_a, a, b, 3}, Row{"not the mover", m_b, a, b, 1},
          Row{"computer pid", -1, a, b, 1}, Row{"no match", m_a, idleA, idleB, 1}}) {
        swap(row.pid, row.a, row.b, row.kind);
        CBBInit after;
        battle->getBoard().getBBInit(after);
        EXPECT_EQ(after, before) << row.name;
        EXPECT_TRUE(m_network.sent.empty()) << row.name;
        EXPECT_EQ(battle->getCurrentRole(), m_heroA) << row.name;
        EXPECT_FALSE(m_heroA->m_acted) << row.name;
    }
}

TEST_F(BattleSvrTest, MatchingSwapShowsTheMoverOnlyWhatItHasNotSeen) {
    auto battle = duel();
    auto [a, b] = matchingSwap(*battle);
    swap(m_a, a, b);
    auto mine = all<NTF_BBAnalysis>(m_a);
    auto theirs = all<NTF_BBAnalysis>(m_b);
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(theirs.size(), 1u);
    // The mover's client has already shown the swap itself, so its notice starts with the
    // elimination. The other player gets the same waves with the swap wave in front, one more in
    // number.
    ASSERT_EQ(theirs[0]->waves.size(), mine[0]->waves.size() + 1);
    EXPECT_EQ(theirs[0]->waves[0][0].type, AT_SWAP);
    EXPECT_EQ(mine[0]->waves[0][0].type, AT_ELIMINATE);
    EXPECT_TRUE(std::equal(mine[0]->waves.begin(), mine[0]->waves.end(), theirs[0]->waves.begin() + 1));
    // A move can earn an extra one, and then the turn stays with A, so the notice is checked only
    // when the turn has passed to B.
    if (battle->getCurrentRole() == m_heroB) {
        EXPECT_EQ(all<NTF_ChangeTurn>(m_b).back()->roleId, m_heroB->m_objectId);
    }
}

TEST_F(BattleSvrTest, TurnTimeOutNeedsTheCurrentRoundAndTheSendersOwnSide) {
    auto battle = duel();
    struct Row {
        const char* name;
        int pid;
        int side;
        int round;
    };
    // The battle is in round 1 with side 1 on the move. Round 0 stands for a request that arrives
    // too late, and the other two rows have a sender and a side that do not belong together.
    for (const Row& row :
         {Row{"last round", m_a, 1, 0}, Row{"other side", m_a, 2, 1}, Row{"not its side", m_b, 1, 1}}) {
        auto request = REQ_ChangeTurn::create();
        request->side = row.side;
        request->round = row.round;
        send(request, row.pid);
        EXPECT_EQ(battle->getCurrentRole(), m_heroA) << row.name;
    }
    auto request = REQ_ChangeTurn::create();
    // The same kind of request with the right side, round and sender passes the turn to B and
    // tells A about it.
    request->side = 1;
    request->round = 1;
    send(request, m_a);
    EXPECT_EQ(battle->getCurrentRole(), m_heroB);
    EXPECT_EQ(all<NTF_ChangeTurn>(m_a).back()->roleId, m_heroB->m_objectId);
}

// ---- The end ----

TEST_F(BattleSvrTest, EndComesAtTheNextTickOneBattlePerTick) {
    auto first = duel();
    // The next duel() overwrites m_a and m_b, so the players of the first battle are kept here.
    int a1 = m_a;
    int b1 = m_b;
    auto second = duel();
    // The later battle asks to end first, yet the first tick closes the earlier one: the order of
    // the requests does not matter.
    send(EV_RequestBattleEnd::create(), m_a);
    send(EV_RequestBattleEnd::create(), a1);
    EXPECT_TRUE(first->m_ended);
    EXPECT_TRUE(second->m_ended);
    // The request marks the battle as ended at once, but the players hear of it at a tick.
    EXPECT_TRUE(all<NTF_BattleEnd>(a1).empty());
    m_server.tick(0);
    ASSERT_EQ(all<NTF_BattleEnd>(a1).size(), 1u);
    EXPECT_NE(all<NTF_BattleEnd>(a1)[0]->winner, 0);
    EXPECT_TRUE(all<NTF_BattleEnd>(m_a).empty());
    // The local pointer keeps the battle object alive after the server has dropped it, so its id
    // can still be read.
    EXPECT_FALSE(m_svr->findBattle(first->m_id));
    m_server.tick(1);
    EXPECT_EQ(all<NTF_BattleEnd>(m_a).size(), 1u);
    EXPECT_EQ(all<NTF_BattleEnd>(b1).size(), 1u);
    EXPECT_TRUE(m_svr->getBattles().empty());
}

TEST_F(BattleSvrTest, FirstMasterDeathDecidesTheWinner) {
    auto battle = duel();
    // The winner's id is saved before either death, so the checks do not depend on what the end
    // does to the roles.
    int winner = m_heroB->m_objectId;
    m_heroA->m_hp = 0;
    m_heroA->die();
    // The second master falls before any tick has closed the battle, and the winner already set
    // must not change.
    m_heroB->m_hp = 0;
    m_heroB->die();
    EXPECT_EQ(battle->m_winner, winner);
    m_server.tick(0);
    // A further tick would show a notice sent twice; each player must have exactly one, as its
    // last event.
    m_server.tick(1);
    for (int pid : {m_a, m_b}) {
        auto ends = all<NTF_BattleEnd>(pid);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]->winner, winner);
        EXPECT_EQ(sentTo(pid).back().id(), NTF_BattleEnd::s_eventId);
    }
}

TEST_F(BattleSvrTest, EndReleasesRolesAndDropsTheComputerOpponent) {
    int pid = enter();
    auto mine = hero(pid, 10, 2);
    // Against the computer the server owns an AI for the opponent, which must go together with the
    // battle.
    create(pid, 0);
    start(pid);
    enterOk(pid);
    auto battle = m_svr->findBattle(1);
    auto opponent = battle->getTeam(2)->getRoleByIndex(0);
    opponent->m_hp = 0;
    opponent->die();
    m_server.tick(0);
    EXPECT_TRUE(m_svr->getBattles().empty());
    EXPECT_TRUE(m_svr->getComputerOpponents().empty());
    // The hero outlives the battle through this pointer, so the controls, the battle and the
    // player's link to it must all be cleared, or the hero would keep pointing at a battle that is
    // gone.
    EXPECT_FALSE(mine->getControl());
    EXPECT_FALSE(mine->getBackControl());
    EXPECT_FALSE(mine->m_battle);
    EXPECT_FALSE(m_server.findPlayer(pid)->getRole());
    auto ends = all<NTF_BattleEnd>(pid);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->winner, mine->m_objectId);
    EXPECT_EQ(sentTo(pid).back().id(), NTF_BattleEnd::s_eventId);
}

TEST_F(BattleSvrTest, SurrenderIsADeathOrAnAnswerWithoutARole) {
    auto battle = duel();
    // A waiting backup would take the fallen master's place and keep the battle going, so a
    // surrender has to drop it before the role dies.
    m_heroA->m_backupRole = std::make_shared<Role>();
    send(EV_RequestBattleEnd::create(), m_a);
    EXPECT_FALSE(m_heroA->m_backupRole);
    EXPECT_TRUE(m_heroA->isDie());
    EXPECT_TRUE(battle->m_ended);
    EXPECT_EQ(battle->m_winner, m_heroB->m_objectId);
    int stranger = enter();
    // A player without a role has nothing that could die, so the server answers directly with
    // result 1.
    send(EV_RequestBattleEnd::create(), stranger);
    auto answers = all<EV_RespondBattleEnd>(stranger);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->result, 1);
}

// ---- Skills and targets ----

TEST_F(BattleSvrTest, UntargetedSkillHitsTheEnemyMasterOnlyOnTheCastersTurn) {
    auto battle = duel();
    m_heroA->equipSkillById(104, 0);  // Judgement: no target, the other side
    m_heroB->equipSkillById(104, 0);
    m_heroA->m_mana[Role::s_white] = 10;
    m_heroA->m_mana[Role::s_red] = 10;
    // Both heroes get the same skill and mana, so B's casts cannot fail for lack of either.
    m_heroB->m_mana = m_heroA->m_mana;
    auto cast = [&](int pid, const std::shared_ptr<Role>& role) {
        auto request = REQ_UseSkill::create();
        request->roleId = role->m_objectId;
        request->skillId = 104;
        send(request, pid);
    };
    cast(m_b, m_heroB);  // not B's turn
    // Here the role is the one on the move, but the sender does not control it.
    cast(m_b, m_heroA);  // B does not control A
    EXPECT_TRUE(all<NTF_UseSkill>(m_a).empty());
    cast(m_a, m_heroA);
    ASSERT_EQ(all<NTF_UseSkill>(m_a).size(), 1u);
    auto hits = all<EV_Attack>(m_a);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0]->targetId, m_heroB->m_objectId);
    EXPECT_EQ(battle->getCurrentRole(), m_heroA);  // a cast is not a move

    // With no role left on side 2 the cast finds nothing to hit, and no client may be told of it.
    // The record is cleared first, so that the earlier cast does not count.
    battle->getTeam(2)->m_roles.clear();
    m_network.sent.clear();
    cast(m_a, m_heroA);
    EXPECT_TRUE(all<NTF_UseSkill>(m_a).empty());
}

// A duel with A on the move, two skills that ask for a target and mana to cast them. A case first
// calls useSkill(), which leaves the cast pending in the battle, and then answer(), which either
// completes it or is refused.
class TargetedSkillTest : public BattleServerFixture {
protected:
    TargetedSkillTest() {
        m_battle = duel();
        m_heroA->equipSkillById(201, 0);  // Fireball: a creature or a role of the other side
        m_heroA->equipSkillById(102, 0);  // Smite: a creature of the other side
        m_heroA->m_mana[Role::s_red] = 20;
        m_heroA->m_mana[Role::s_white] = 20;
    }
    // A pid of 0 means player A.
    void useSkill(int skillId, int pid = 0) {
        auto request = REQ_UseSkill::create();
        request->roleId = m_heroA->m_objectId;
        request->skillId = skillId;
        send(request, pid ? pid : m_a);
    }
    // Mode 1 matches the question, and the side is fixed at 2, so a wrong target has to be caught
    // from the kind and the id.
    void answer(int pid, int roleId, int kind, int target) {
        auto request = REQ_SelectTargetOk::create();
        request->roleId = roleId;
        request->targetType = kind;
        request->target = target;
        request->mode = 1;
        request->side = 2;
        send(request, pid);
    }
    // Returns 0 when nothing is pending, and also when the pending command is not a skill, since
    // the cast then gives null.
    int pendingSkill() const {
        auto cmd = std::dynamic_pointer_cast<UseSkillCmd>(m_battle->getPendingCmd());
        return cmd ? cmd->m_skillId : 0;
    }

    std::shared_ptr<Battle> m_battle;
};

TEST_F(TargetedSkillTest, QuestionGoesToTheCastersControllerWithItsSides) {
    useSkill(201);
    auto questions = all<NTF_SelectTarget>(m_a);
    ASSERT_EQ(questions.size(), 1u);
    // Kind 3 joins creature (1) and role (2), and selector 2 names the side whose units may be
    // chosen.
    EXPECT_EQ(questions[0]->targetType, 3);
    EXPECT_EQ(questions[0]->mode, 1);
    EXPECT_EQ(questions[0]->teamSelector, 2);
    EXPECT_EQ(questions[0]->roleId, m_heroA->m_objectId);
    EXPECT_EQ(questions[0]->skillId, 201);
    EXPECT_TRUE(all<NTF_SelectTarget>(m_b).empty());
    EXPECT_EQ(pendingSkill(), 201);
    EXPECT_EQ(m_battle->getPendingCmd()->getType(), "skill");
}

TEST_F(TargetedSkillTest, AnswersOutsideTheSkillsReachAreRefused) {
    useSkill(201);
    struct Row {
        const char* name;
        int pid;
        int roleId;
        int kind;
        int target;
    };
    // Every row breaks one or more rules about sender, side, unit id or kind. A refused answer
    // must leave the question open, or a stray message could cost the caster the skill.
    for (const Row& row : {Row{"another player", m_b, m_heroA->m_objectId, 2, m_heroB->m_objectId},
                           Row{"another role", m_b, m_heroB->m_objectId, 2, m_heroB->m_objectId},
                           Row{"own side", m_a, m_heroA->m_objectId, 2, m_heroA->m_objectId},
                           Row{"unknown unit", m_a, m_heroA->m_objectId, 1, 99},
                           Row{"role named as creature", m_a, m_heroA->m_objectId, 1, m_heroB->m_objectId},
                           Row{"stone kind", m_a, m_heroA->m_objectId, 32, m_heroB->m_objectId}}) {
        answer(row.pid, row.roleId, row.kind, row.target);
        EXPECT_EQ(pendingSkill(), 201) << row.name;
        EXPECT_TRUE(all<NTF_UseSkill>(m_a).empty()) << row.name;
    }
    // After all the refusals the right answer still completes the cast, which clears the pending
    // command.
    answer(m_a, m_heroA->m_objectId, 2, m_heroB->m_objectId);
    EXPECT_FALSE(m_battle->getPendingCmd());
    ASSERT_EQ(all<NTF_UseSkill>(m_a).size(), 1u);
    EXPECT_EQ(all<EV_Attack>(m_a).front()->targetId, m_heroB->m_objectId);
}

TEST_F(TargetedSkillTest, NewerQuestionReplacesTheWaitingCast) {
    useSkill(201);
    useSkill(102);
    EXPECT_EQ(pendingSkill(), 102);
    // Fireball would accept this answer, so the refusal also proves that the first cast no longer
    // waits.
    answer(m_a, m_heroA->m_objectId, 2, m_heroB->m_objectId);  // Smite takes creatures only
    EXPECT_EQ(pendingSkill(), 102);
    EXPECT_TRUE(all<NTF_UseSkill>(m_a).empty());
}

TEST_F(TargetedSkillTest, BoardMoveOrCancelDropsTheWaitingCast) {
    useSkill(201);
    // Cancelling names no skill; whatever waits for this player's role is dropped.
    auto cancel = REQ_CancleSkill::create();
    send(cancel, m_a);
    EXPECT_FALSE(m_battle->getPendingCmd());
    useSkill(201);
    auto [a, b] = matchingSwap(*m_battle);
    // The move may pass the turn to B, so a cast left waiting could otherwise be completed out of
    // turn.
    swap(m_a, a, b);
    EXPECT_FALSE(m_battle->getPendingCmd());
    // This answer would have been right before the move; arriving after it, it must cast nothing.
    answer(m_a, m_heroA->m_objectId, 2, m_heroB->m_objectId);
    EXPECT_TRUE(all<NTF_UseSkill>(m_a).empty());
}

TEST_F(BattleSvrTest, CancelWithoutRoleOrBattleLogs) {
    int pid = enter();
    engine::LogCapture log;
    send(REQ_CancleSkill::create(), pid);
    // The expected texts repeat the logged ones letter by letter, including their spelling, so a
    // change to either has to be made in both places.
    EXPECT_TRUE(log.contains("handelReqCancleSkill:_player->m_currentRole null"));
    // With a hero chosen but no battle created, the request passes the first check and stops at
    // the second.
    hero(pid);
    send(REQ_CancleSkill::create(), pid);
    EXPECT_TRUE(log.contains("_player->m_currentRole->m_battl null"));
}

// ---- Automatic play ----

TEST_F(BattleSvrTest, BackControlHandsTheTurnToTheStandbyComputer) {
    auto battle = duel();
    auto toggle = REQ_BackControl::create();
    toggle->roleId = m_heroA->m_objectId;
    // send() writes the pid into the event, so one request object can serve several senders in
    // turn.
    send(toggle, m_b);  // not B's role
    EXPECT_FALSE(m_heroA->m_autoPlay);
    send(toggle, m_a);
    EXPECT_TRUE(m_heroA->m_autoPlay);
    // The computer moved for A at once: the board sent A's whole move and B got the turn.
    ASSERT_FALSE(all<NTF_BBAnalysis>(m_a).empty());
    // The player did not make this move, so unlike after an own swap the notice begins with the
    // swap wave.
    EXPECT_EQ(all<NTF_BBAnalysis>(m_a)[0]->waves[0][0].type, AT_SWAP);
    send(toggle, m_a);
    EXPECT_FALSE(m_heroA->m_autoPlay);
}

TEST_F(BattleSvrTest, BackControlWithoutAStandbyIsIgnored) {
    auto battle = duel();
    // Without a standby control there is nobody to hand the role to, so the flag stays off and
    // nothing is sent.
    m_heroA->setBackControl(nullptr);
    auto toggle = REQ_BackControl::create();
    toggle->roleId = m_heroA->m_objectId;
    send(toggle, m_a);
    EXPECT_FALSE(m_heroA->m_autoPlay);
    EXPECT_TRUE(m_network.sent.empty());
}

TEST_F(BattleSvrTest, EndlessAutomaticBattleGoesOnTickByTick) {
    // Both heroes of the highest HP: played for by computers, the battle
    // would go on for millions of turns inside the request that starts it.
    int pid = enter();
    auto mine = hero(pid);
    mine->m_baseHp = INT_MAX;
    // recover() fills the current hp up to the new base value, so neither side can fall within the
    // case.
    mine->recover(-1);
    create(pid, BM_COMPUTER, 101, INT_MAX);
    start(pid);
    enterOk(pid);
    auto battle = m_svr->findBattleWithPlayer(pid);
    ASSERT_TRUE(battle);
    auto toggle = REQ_BackControl::create();
    toggle->roleId = mine->m_objectId;
    engine::LogCapture quiet;
    m_network.sent.clear();
    send(toggle, pid);
    auto turns = [&] { return all<NTF_ChangeTurn>(pid).size(); };
    size_t first = turns();
    EXPECT_GT(first, 1u);
    // The request plays a limited number of computer turns and leaves the rest queued for tick().
    // One notice beyond that limit is allowed.
    EXPECT_LE(first, size_t{ServerLogic::s_computerTurnsPerTick} + 1);
    EXPECT_GT(m_server.pendingComputerTurns(), 0u);
    EXPECT_FALSE(battle->m_ended);
    m_server.tick(16);
    // A tick takes up the queue where the request left off, under the same limit.
    EXPECT_GT(turns(), first);
    EXPECT_LE(turns(), first + ServerLogic::s_computerTurnsPerTick + 1);
    // Taking the hero back stops the computer at its next turn.
    send(toggle, pid);
    // This tick lets a turn that was already queued run out, so the count is taken after it. The
    // next tick must add no turn, since the hero now waits for its player.
    m_server.tick(16);
    size_t stopped = turns();
    m_server.tick(16);
    EXPECT_EQ(turns(), stopped);
}

TEST_F(BattleSvrTest, ComputerAnswersATurnNoticeOnlyOnceEveryRoleHasIt) {
    auto battle = duel();
    auto toggle = REQ_BackControl::create();
    toggle->roleId = m_heroA->m_objectId;
    // A's computer moves at once, and the turn then goes to B.
    send(toggle, m_a);
    // B's own moves until the turn goes back to A, whose computer plays then.
    std::vector<Delivery> toB;
    auto turnOfA = toB.end();
    auto isTurnOfA = [&](const Delivery& delivery) {
        auto turn = std::dynamic_pointer_cast<NTF_ChangeTurn>(delivery.event);
        return turn && turn->roleId == m_heroA->m_objectId;
    };
    // B keeps the turn when a move earns another, so several swaps may be needed; the limit of 20
    // stops the loop if the turn never comes back. Clearing the record each time leaves only the
    // last swap's events, which include the move A's computer makes inside the same call.
    for (int moves = 0; turnOfA == toB.end() && moves < 20; ++moves) {
        m_network.sent.clear();
        auto [a, b] = matchingSwap(*battle);
        swap(m_b, a, b);
        toB = sentTo(m_b);
        // Assigning toB makes old iterators invalid, so the search result is taken again after
        // each assignment.
        turnOfA = std::find_if(toB.begin(), toB.end(), isTurnOfA);
    }
    // B is not shown the swap wave of its own move, so the first notice that starts with one is
    // the move of A's computer.
    auto swapOfA = std::find_if(toB.begin(), toB.end(), [](const Delivery& delivery) {
        auto moves = std::dynamic_pointer_cast<NTF_BBAnalysis>(delivery.event);
        return moves && !moves->waves.empty() && moves->waves[0][0].type == AT_SWAP;
    });
    ASSERT_NE(turnOfA, toB.end());
    ASSERT_NE(swapOfA, toB.end());
    // If the computer played while the notice was still being handed out, B would see A's swap
    // before learning that it was A's turn.
    EXPECT_LT(turnOfA - toB.begin(), swapOfA - toB.begin());
}

// ---- Events handed back by battles ----

TEST_F(BattleSvrTest, SkillStoneChangesAreResolvedAndSentToBothSides) {
    auto battle = duel();
    // Picks a kind the cell does not have yet: 9 if it holds 8, otherwise 8. Setting the same kind
    // again would change nothing.
    int tid = battle->getBoard().getStone(0, 0).getTID() == 8 ? 9 : 8;
    auto change = EV_ChangeStone::create();
    change->objId = m_heroA->m_objectId;
    change->cells.push_back({0, 0, 0, tid, battle->getBoard().getStone(0, 0).oid});
    battle->postEvent(change);
    auto mine = all<NTF_BBAnalysis>(m_a);
    ASSERT_EQ(mine.size(), 1u);
    ASSERT_EQ(all<NTF_BBAnalysis>(m_b).size(), 1u);
    EXPECT_EQ(mine[0]->waves[0][0].type, AT_CHANGE);
    // The new stone may complete a line and be replaced at once. So either it is still there, or
    // more waves follow the change.
    EXPECT_EQ(battle->getBoard().getStone(0, 0).getTID() == tid || mine[0]->waves.size() > 1, true);

    auto blast = EV_ExplodeStone::create();
    blast->cell = std::make_shared<CCXYZTO>(CCXYZTO{2, 2, 0, 1, battle->getBoard().getStone(2, 2).oid});
    battle->postEvent(blast);
    // The record still holds the notice of the change, so the blast brings the count for B to 2.
    EXPECT_EQ(all<NTF_BBAnalysis>(m_b).size(), 2u);
}

TEST_F(BattleSvrTest, FriendBackupTakesTheFallenMastersPlace) {
    auto battle = duel();
    auto backup = std::make_shared<Role>();
    // Role 2 has a deck of two cards, which is how its own creatures are told from the fallen
    // master's.
    backup->import(GameRes::resFindRoleData(2));
    backup->recover(-1);
    m_heroA->m_backupRole = backup;
    auto creature = std::make_shared<Creature>();
    creature->m_objectId = ++battle->m_lastObjectId;
    creature->m_battle = battle.get();
    // The creature belongs to A's side before the fall, so it must die with the master and leave
    // its slot.
    battle->getTeam(1)->sommon(creature, m_heroA.get(), 0);
    m_heroA->m_hp = 0;
    m_heroA->die();
    // The death of a master normally ends the battle; here the backup keeps it going.
    EXPECT_FALSE(battle->m_ended);
    ASSERT_EQ(battle->getTeam(1)->getRoleByIndex(0), backup);
    EXPECT_EQ(battle->getTeam(1)->m_roles.size(), 1u);
    // The backup gets its id when it takes over, so the id is higher than those of the roles
    // seated at creation.
    EXPECT_GT(backup->m_objectId, m_heroB->m_objectId);
    EXPECT_EQ(backup->getControl()->getPID(), m_a);
    // The backup arrives marked as having acted, so it makes no move in the turn in which the
    // master fell.
    EXPECT_TRUE(backup->m_acted);
    auto deaths = all<EV_CreatureDie>(m_a);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0]->creatureId, creature->m_objectId);
    EXPECT_NE(battle->getTeam(1)->getCreatureByIndex(0), creature);
    // The backup's deck (two cards) came in after it.
    EXPECT_EQ(battle->getTeam(1)->getCreatureCount(), 2);
    auto notices = all<EV_FriendBackup>(m_a);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->backupRoleId, backup->m_objectId);
}

TEST_F(BattleSvrTest, ChangeThatChangesNothingSendsNothingAndKeepsTheTurn) {
    auto battle = duel();
    // Set by hand, so the check below notices if an empty change resets the mark and gives A a
    // second move.
    m_heroA->m_acted = true;  // A's move is being applied
    // The first list is empty, and the second names column 7 and row 9, outside the 6 by 6 board,
    // so neither leaves a stone to change.
    for (const auto& cells : {std::vector<CCXYZTO>{}, std::vector<CCXYZTO>{{7, 9, 0, 8, 1}}}) {
        auto change = EV_ChangeStone::create();
        change->objId = m_heroA->m_objectId;
        change->cells = cells;
        battle->postEvent(change);
    }
    EXPECT_TRUE(all<NTF_BBAnalysis>(m_a).empty());
    EXPECT_TRUE(all<NTF_BBAnalysis>(m_b).empty());
    EXPECT_TRUE(m_heroA->m_acted);
    EXPECT_EQ(battle->getCurrentRole(), m_heroA);
}

TEST_F(BattleSvrTest, BackupOfASideTwoRoleTakesNothingOver) {
    auto battle = duel();
    auto creature = std::make_shared<Creature>();
    creature->m_objectId = ++battle->m_lastObjectId;
    creature->m_battle = battle.get();
    // This creature must still be in slot 0 afterwards, because a takeover would clear side 1.
    battle->getTeam(1)->sommon(creature, m_heroA.get(), 0);
    auto intruder = std::make_shared<Role>();
    intruder->recover(-1);
    m_heroB->m_backupRole = intruder;
    m_heroB->m_hp = 0;
    m_heroB->die();
    EXPECT_EQ(battle->getTeam(1)->m_roles, (std::vector<std::shared_ptr<Role>>{m_heroA}));
    EXPECT_EQ(battle->getTeam(1)->getCreatureByIndex(0), creature);
    EXPECT_EQ(m_heroA->getControl()->getPID(), m_a);
    // The unused backup was never seated, so it has no battle. B's death therefore ends the battle
    // in A's favour.
    EXPECT_FALSE(intruder->m_battle);
    EXPECT_TRUE(all<EV_FriendBackup>(m_a).empty());
    EXPECT_TRUE(battle->m_ended);
    EXPECT_EQ(battle->m_winner, m_heroA->m_objectId);
    // The battle server ignores the notice even when it is posted for side 2.
    auto notice = EV_FriendBackup::create();
    notice->fallenRoleId = m_heroB->m_objectId;
    battle->postEvent(notice);
    EXPECT_EQ(battle->getTeam(1)->m_roles, (std::vector<std::shared_ptr<Role>>{m_heroA}));
}
