// Whole battles as the battle runner plays them, through the in-process
// transport, checked against what a client relies on.
#include <gtest/gtest.h>
#include <pthread.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "../../tools/battle-runner/BattleClient.h"
#include "Model/GameRes.h"
#include "Server/ServerLogic.h"
#include "ResTestFolder.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"

namespace {

// Watches one client's messages battle by battle and notes every rule broken.
class BattleWatch {
public:
    // Before each battle's first request.
    void newBattle(std::string where) {
        // Clears only what belongs to one battle. m_ends and m_faults run on over the whole test,
        // which is why the seeded test compares the end count before and after a battle.
        m_where = std::move(where);
        m_dead.clear();
        m_decided = false;
        m_over = false;
    }

    // The end message is handled first and returns, so a second end is reported as that and not
    // also as a late message. Other messages pass the m_over check and then at most one of the
    // branches below, chosen by event id.
    void see(const std::shared_ptr<GameEvent>& event) {
        switch (event->getEventId()) {
            case NTF_BattleEnd::s_eventId:
                if (m_over) fault("a second NTF_BattleEnd");
                ++m_ends;
                m_over = true;
                return;
            default:
                break;
        }
        if (m_over) fault("a message after NTF_BattleEnd");
        if (auto died = as<EV_CreatureDie>(event)) {
            // insert reports false when the id was already in the set, so one call both records
            // the death and finds a repeat.
            if (!m_dead.insert(died->creatureId).second) fault("a second death of " + id(died->creatureId));
        } else if (auto fallen = as<EV_RoleDie>(event)) {
            m_dead.insert(fallen->roleId);
            // Stays set until newBattle, so a turn change that follows a role's death in the same
            // battle is a fault.
            m_decided = true;
        } else if (auto hit = as<EV_Attack>(event)) {
            // The order of messages matters: a killing blow has to arrive before the death it
            // causes, or it is noted here as a hit on the dead.
            if (m_dead.count(hit->targetId)) fault("a hit or heal on dead " + id(hit->targetId));
            if (m_dead.count(hit->attackerId)) fault("a hit or heal by dead " + id(hit->attackerId));
        } else if (auto cast = as<NTF_UseSkill>(event)) {
            if (m_dead.count(cast->casterId)) fault("a cast by dead " + id(cast->casterId));
        } else if (auto turn = as<NTF_ChangeTurn>(event)) {
            if (m_decided) fault("a turn after a master's death");
            // Independent of the check above, so one turn message can add two faults.
            if (m_dead.count(turn->roleId)) fault("a turn of dead " + id(turn->roleId));
        } else if (auto mana = as<EV_ManaChange>(event)) {
            for (const auto& [colour, amount] : mana->mana) {
                if (amount < 0) fault("negative mana " + std::to_string(amount));
            }
        }
    }

    long ends() const { return m_ends; }
    const std::vector<std::string>& faults() const { return m_faults; }

private:
    template <class T>
    static std::shared_ptr<T> as(const std::shared_ptr<GameEvent>& event) {
        // The id comparison is what makes the unchecked cast valid. A different id gives null,
        // which lets see() test and bind in one condition.
        return event->getEventId() == T::s_eventId ? std::static_pointer_cast<T>(event) : nullptr;
    }
    static std::string id(int objectId) { return "unit " + std::to_string(objectId); }
    void fault(const std::string& what) {
        // The first few tell the story; a broken rule repeats.
        if (m_faults.size() < 20) m_faults.push_back(m_where + ": " + what);
    }

    // Creatures and roles share this one set of ids, so attacks, casts and turns need a single
    // lookup whichever kind died.
    std::set<int> m_dead;
    bool m_decided = false;
    bool m_over = false;
    long m_ends = 0;
    std::string m_where;
    std::vector<std::string> m_faults;
};

// The level is set after the import and before recover. A caller that changes the base values
// afterwards has to call recover again, as the small stack test does.
std::shared_ptr<Role> sampleHero(int level) {
    auto hero = std::make_shared<Role>();
    hero->import(GameRes::resFindRoleData(2));
    hero->m_level = level;
    hero->recover(-1);
    return hero;
}

// The stage must have level data, since the lookup is used unchecked. The query leaves boss alone
// when the attribute is absent, so the answer is then 0.
int bossOf(int stage) {
    int boss = 0;
    GameRes::resFindLevelsData(stage)->QueryIntAttribute("bossId", &boss);
    return boss;
}

// Runs the work on a thread of its own with a stack of the given size.
void onSmallStack(size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t thread;
    // pthread_create takes a plain function pointer, so this lambda captures nothing and gets the
    // work through its argument.
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    // Passes the address of the caller's function object, not a copy; the join below keeps it
    // alive long enough. A failed assertion returns from this helper alone, and the calling test
    // goes on.
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&work)), 0);
    // After the join the caller may read what the work wrote through its reference captures.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

// The resource folder is declared ahead of the session, so it is in place before the session is
// built and goes away after it. The observer is set in the constructor body, when m_watch already
// exists.
class LongBattleTest : public ::testing::Test {
protected:
    LongBattleTest() : m_res(VELMORA_RESOURCES) {
        m_session.client->setObserver(
            [this](const std::shared_ptr<GameEvent>& event) { m_watch.see(event); });
    }
    // The generator is shared by the whole process; without the reset a seed would carry over into
    // the next test.
    ~LongBattleTest() override { engine::Random::reset(); }

    BattleClient& client() { return *m_session.client; }

    // One battle to its end, as the runner plays it; false when it stalled.
    bool play(const std::shared_ptr<Role>& hero, int stage, int npcHp = 0) {
        start(hero, stage, npcHp);
        return finish();
    }
    // The request that hands the hero to the computer, and what it played.
    void start(const std::shared_ptr<Role>& hero, int stage, int npcHp = 0) {
        // Returns after a single pump, before any tick, so a test can look at what the first
        // request alone produced.
        client().startBattle(hero, bossOf(stage), 0, 1, stage, npcHp);
        client().pump();
    }
    bool finish() {
        // The limit of 1000 ticks turns a battle that never ends into a false result instead of a
        // hang. A battle that is already over gets no tick.
        for (unsigned long tick = 0; tick < 1000 && !client().ended(); ++tick) client().tick(tick);
        return client().ended();
    }

    ResTestFolder m_res;
    BattleSession m_session;
    BattleWatch m_watch;
};

}  // namespace

TEST_F(LongBattleTest, SeededBattlesOverEveryStageKeepTheRules) {
    constexpr int kBattles = 2000;
    std::vector<int> stages;
    for (const auto& [stage, level] : GameRes::s_levelRes) stages.push_back(stage);
    ASSERT_FALSE(stages.empty());
    // Seeded once for all battles, so a failure repeats at the same battle number, but that battle
    // run alone would draw other numbers.
    engine::Random::seed(2024);
    // Quiet: the round actions log a line each.
    engine::LogCapture log;
    int stalled = 0;
    for (int game = 0; game < kBattles; ++game) {
        // Goes round the stages: with 7 of them, battle 9 would play stages[2].
        int stage = stages[game % stages.size()];
        m_watch.newBattle("battle " + std::to_string(game) + " on stage " + std::to_string(stage));
        long endsBefore = m_watch.ends();
        // Levels run from 1 to 30 and start over: battle 29 has level 30, battle 30 level 1.
        if (!play(sampleHero(game % 30 + 1), stage)) ++stalled;
        EXPECT_EQ(m_watch.ends() - endsBefore, 1) << "battle " << game << " on stage " << stage;
        // The watch keeps no more than 20 faults, so further battles would add nothing to the
        // report.
        if (m_watch.faults().size() >= 20) break;
    }
    EXPECT_EQ(stalled, 0);
    EXPECT_TRUE(m_watch.faults().empty()) << ::testing::PrintToString(m_watch.faults());
    EXPECT_EQ(client().movesOutOfStep(), 0);
    // Checked after the last battle: the server must have dropped each finished battle and its
    // computer opponent, or they would pile up here.
    auto battles = std::dynamic_pointer_cast<BattleSvr>(client().server()->findSubSystem("battle"));
    EXPECT_TRUE(battles->getBattles().empty());
    EXPECT_TRUE(battles->getComputerOpponents().empty());
}

TEST_F(LongBattleTest, DeepAutomaticPlayRunsOnASmallStack) {
    // Heroes of very large health make a battle of thousands of turns: the
    // computer plays them one after another, a few hundred between ticks,
    // so neither the stack nor one request holds the whole battle.
    constexpr int kHp = 1500000;
    constexpr long kTurns = 10000;
    engine::Random::seed(11);
    engine::LogCapture log;
    bool ended = false;
    long turnsInTheRequest = 0;
    onSmallStack(256 * 1024, [&] {
        auto hero = sampleHero(1);
        hero->m_baseHp = kHp;
        // sampleHero already recovered with the old base health, so the raised value needs another
        // call.
        hero->recover(-1);
        start(hero, 10101, kHp);
        // Read between start and finish, so it covers the turns of the opening request and none
        // from later ticks.
        turnsInTheRequest = client().count(NTF_ChangeTurn::s_eventId);
        ended = finish();
    });
    EXPECT_TRUE(ended);
    // Together with the next line this brackets the batch: with a limit of 300, the count would
    // have to lie between 151 and 301.
    EXPECT_GT(turnsInTheRequest, ServerLogic::s_computerTurnsPerTick / 2);
    EXPECT_LE(turnsInTheRequest, ServerLogic::s_computerTurnsPerTick + 1);
    EXPECT_GT(client().count(NTF_ChangeTurn::s_eventId), kTurns);
    EXPECT_TRUE(m_watch.faults().empty()) << ::testing::PrintToString(m_watch.faults());
    EXPECT_EQ(client().movesOutOfStep(), 0);
}

TEST_F(LongBattleTest, ClientCountsTheMovesAfterWhichItsBoardDiffers) {
    engine::Random::seed(3);
    // Keeps the client from moving by itself, so the swap sent below is the move under test.
    client().setAutoPlay(false);
    // A hero of a higher level moves first.
    client().startBattle(sampleHero(30), bossOf(10101), 0, 1, 10101);
    client().pump();
    auto battles = std::dynamic_pointer_cast<BattleSvr>(client().server()->findSubSystem("battle"));
    auto battle = battles->findBattleWithPlayer(client().getLocalPlayerId());
    ASSERT_TRUE(battle);
    ASSERT_EQ(client().turnRoleId(), client().myRoleId());
    ASSERT_EQ(client().movesOutOfStep(), 0);
    // A stone the client was never told about.
    auto& board = battle->getBoard();
    // Picks 9 when the stone is already 8 and 8 otherwise, so the new stone differs from the old
    // one in either case.
    board.changeBejeweled(CCXYZTO{0, 0, 0, board.getStone(0, 0).getTID() == 8 ? 9 : 8, 0});
    // The swap is sought on the server's changed board, so the request names a move found there.
    auto best = board.seekEliminateBest(0, nullptr);
    ASSERT_TRUE(best);
    CCAnalysis swap;
    swap.type = AT_SWAP;
    swap.a = {best->x1, best->y1};
    swap.b = {best->x2, best->y2};
    // The client's own board plays the same swap without knowing of the changed stone, so the two
    // boards no longer agree when the server's answer is compared.
    client().replay().applyStep(swap);
    auto request = REQ_BBAnalysis::create();
    request->kind = 1;
    request->a = swap.a;
    request->b = swap.b;
    client().send(request);
    EXPECT_GE(client().movesOutOfStep(), 1);
}
