/*
 * Plays complete battles between a client and a computer opponent in one process and checks that
 * both sides end up with the same board. A test seeds the random generator, starts a battle on the
 * session's client and pumps the messages; the server's battle is then looked up by player id and
 * its board compared with the one in the client's replay. One test leaves all turns to automatic
 * play, the other sends its own swaps. The end of a battle reaches the client with a tick, after
 * which the server has dropped the battle, so the boards are compared before finish().
 */
#include <gtest/gtest.h>

#include "../../tools/battle-runner/BattleClient.h"
#include "Battle/Board/CBejeweledSearch.h"
#include "Battle/Board/CBejeweledTableMap.h"
#include "Model/GameRes.h"
#include "ResTestFolder.h"
#include "Server/BattleSvr.h"
#include "platform/base/Random.h"

namespace {

// Whole battles through the in-process transport, the client on one side
// and the computer opponent of a campaign stage on the other.
class BattleEndToEndTest : public ::testing::Test {
protected:
    BattleEndToEndTest() : m_res(VELMORA_RESOURCES) {}
    // The generator is shared by the whole process, so a seed set here would otherwise carry over
    // into later tests.
    ~BattleEndToEndTest() override { engine::Random::reset(); }

    std::shared_ptr<Role> hero() const {
        auto role = std::make_shared<Role>();
        role->import(GameRes::resFindRoleData(2));
        role->recover(-1);
        return role;
    }

    static int bossOf(int stage) {
        int boss = 0;
        // The query leaves its target alone when the attribute is missing, so such a stage yields
        // 0. The stage itself has to exist, as the lookup's result is dereferenced at once.
        GameRes::resFindLevelsData(stage)->QueryIntAttribute("bossId", &boss);
        return boss;
    }

    // Looks the battle up afresh on each call. After the end has been ticked through there is
    // nothing left to find, so callers ask before finish().
    std::shared_ptr<Battle> serverBattle() const {
        auto battles =
            std::dynamic_pointer_cast<BattleSvr>(m_session.client->server()->findSubSystem("battle"));
        return battles->findBattleWithPlayer(m_session.client->getLocalPlayerId());
    }

    // A failed ASSERT returns from this helper, not from the test that called it; a caller that
    // must stop has to check for the failure itself.
    void expectBoardInStep(const std::string& where) const {
        auto battle = serverBattle();
        ASSERT_TRUE(battle) << where;
        CBBInit server;
        battle->getBoard().getBBInit(server);
        EXPECT_EQ(m_session.client->replay().getBoard(), server) << where;
        EXPECT_EQ(m_session.client->replayFaults(), 0) << where;
    }

    // Ticks until the end arrives, then a few more to see nothing follows.
    void finish() {
        for (unsigned long t = 0; t < 5; ++t) m_session.client->tick(t);
    }

    // Declared before the session, so the resources are there before it is built and until after
    // it is destroyed.
    ResTestFolder m_res;
    BattleSession m_session;
};

// Plays its own turns like the board view: the swap the move hint would
// pick on its own copy of the board, shown at once, then the rest as the
// server reports it.
void playOwnTurn(BattleClient& client) {
    const auto& board = client.replay().getBoard();
    int colour[6][6] = {};
    int use[6][6] = {};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The search wants plain colour and use grids indexed [y][x]. A table id without an
            // entry becomes 0 in both.
            const auto* type = CBejeweledTableMap::getInstance().find(board.m_TID[y][x]);
            colour[y][x] = type ? type->colour : 0;
            use[y][x] = type ? type->use : 0;
        }
    }
    auto best = CBejeweledSearch::seekEliminateBest(colour, use, 0, nullptr);
    ASSERT_TRUE(best);
    CCAnalysis swap;
    swap.type = AT_SWAP;
    swap.a = {best->x1, best->y1};
    swap.b = {best->x2, best->y2};
    // A swap the replay refuses ends the turn here, before the server hears of it.
    ASSERT_TRUE(client.replay().applyStep(swap));
    auto request = REQ_BBAnalysis::create();
    request->kind = 1;
    request->a = swap.a;
    request->b = swap.b;
    // The caller compares the boards right after this, without pumping, so the server's reports
    // must be in by the time send returns.
    client.send(request);
}

}  // namespace

TEST_F(BattleEndToEndTest, SeededAutoPlayBattlesEachEndOnceWithTheBoardInStep) {
    BattleClient& client = *m_session.client;
    int battles = 0;
    // Four stages with twelve seeds each make 48 battles on one session, so leftovers of one
    // battle would show in the next.
    for (int stage : {10101, 10104, 20101, 30101}) {
        for (long seed = 1; seed <= 12; ++seed) {
            std::string where = "stage " + std::to_string(stage) + " seed " + std::to_string(seed);
            engine::Random::seed(seed);
            // The count runs on over the whole session, so one battle's share is the difference:
            // in the third battle it goes from 2 to 3.
            long endsBefore = client.count(NTF_BattleEnd::s_eventId);
            client.startBattle(hero(), bossOf(stage), 0, 1, stage);
            client.pump();
            ASSERT_TRUE(serverBattle() && serverBattle()->m_ended) << where;
            expectBoardInStep(where);
            EXPECT_FALSE(client.ended()) << where << ": the end waits for the tick";
            finish();
            EXPECT_EQ(client.count(NTF_BattleEnd::s_eventId) - endsBefore, 1) << where;
            EXPECT_NE(client.winner(), 0) << where;
            ++battles;
        }
    }
    EXPECT_EQ(client.count(NTF_BattleEnd::s_eventId), battles);
    auto server = std::dynamic_pointer_cast<BattleSvr>(client.server()->findSubSystem("battle"));
    // After the last battle the server may hold neither a battle nor a computer opponent.
    EXPECT_TRUE(server->getBattles().empty());
    EXPECT_TRUE(server->getComputerOpponents().empty());
}

TEST_F(BattleEndToEndTest, ClientMovesOfItsOwnKeepItsBoardInStep) {
    BattleClient& client = *m_session.client;
    client.setAutoPlay(false);
    for (long seed = 1; seed <= 6; ++seed) {
        std::string where = "seed " + std::to_string(seed);
        engine::Random::seed(seed);
        client.startBattle(hero(), bossOf(10104), 0, 1, 10104);
        client.pump();
        int moves = 0;
        // The cap turns a battle that never ends into a failed check below instead of a hang.
        while (!serverBattle()->m_ended && moves < 400) {
            // The computer's turns are played inside the previous send or pump, so control must be
            // back with the player here.
            ASSERT_EQ(client.turnRoleId(), client.myRoleId()) << where;
            playOwnTurn(client);
            ++moves;
            expectBoardInStep(where + " move " + std::to_string(moves));
            if (testing::Test::HasFailure()) return;
        }
        EXPECT_TRUE(serverBattle()->m_ended) << where;
        finish();
        EXPECT_TRUE(client.ended()) << where;
    }
    EXPECT_EQ(client.count(NTF_BattleEnd::s_eventId), 6);
}
