/*
 * These tests pin down how the board view plays its queue of battle records. pushNventCache
 * appends a record and starts it if nothing is playing; popNventCache reports that the head of a
 * given kind has ended and lets the following ones run. Some kinds stay at the head until such a
 * report, others leave as soon as they are handed over, and board waves leave after their
 * animations. The recording host stands in for the battle screen and writes down the calls it
 * gets, so tests compare that list with the queue length after each push, pop or stepped frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Support/BoardViewFixture.h"
#include "platform/base/Log.h"

using namespace engine;

namespace {

using Record = std::shared_ptr<CNventCache>;

// A record of a kind with its payload slot filled.
Record recordOf(int kind) {
    auto r = std::make_shared<CNventCache>(kind);
    switch (kind) {
        case CNventCache::NC_INIT:
            r->m_board = std::make_shared<CBBInit>(BoardViewFixture::fixtureBoard());
            break;
        case CNventCache::NC_SOMMON:
            r->m_sommon = NTF_Sommon::create();
            break;
        case CNventCache::NC_USESKILL:
            r->m_useSkill = NTF_UseSkill::create();
            break;
        case CNventCache::NC_ADDEFFECT:
            r->m_addEffect = NTF_AddEffect::create();
            break;
        case CNventCache::NC_TRIGEREFFECT:
            r->m_trigerEffect = NTF_TrigerEffect::create();
            break;
        case CNventCache::NC_TRIGERAWAKE:
            r->m_trigerAwake = NTF_TrigerAwake::create();
            break;
        case CNventCache::NC_REMOVEEFFECT:
            r->m_removeEffect = NTF_RemoveEffect::create();
            break;
        case CNventCache::NC_CHANGETURN:
            // The two numbers come back in the host's call text as "runChangeTurn 3 2".
            r->m_turn = std::make_shared<ProssChangeTurn>(ProssChangeTurn{3, 2});
            break;
        case CNventCache::NC_ATTACK:
            r->m_attack = EV_Attack::create();
            break;
        case CNventCache::NC_CREATUREDIE:
            r->m_creatureDie = EV_CreatureDie::create();
            break;
        case CNventCache::NC_PROPERTYCHANGE:
            r->m_propertyChange = EV_PropertyChange::create();
            break;
        case CNventCache::NC_FRIENDBACKUP:
            r->m_friendBackup = EV_FriendBackup::create();
            break;
        case CNventCache::NC_BATTLEEND:
            // The winner is a plain value and not a pointer, so a record of this kind has no
            // payload that could be absent.
            r->m_winner = 5;
            break;
        // The remaining kinds carry no payload here. An ANALYSIS record made this way has no
        // waves.
        default:
            break;
    }
    return r;
}

Record removeWave(std::initializer_list<CCXY> cells) {
    auto r = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    CCAnalysis step;
    step.type = AT_ELIMINATE;
    // The cells all go into one group of one step, and that step is the record's single wave.
    // Several waves are built by moving steps between such records.
    step.eliminate.emplace_back();
    for (const CCXY& c : cells) step.eliminate.back().push_back({c.x, c.y, 0, 0, 0});
    r->m_waves.push_back({step});
    return r;
}

class PlaybackQueueTest : public BoardViewFixture {
protected:
    // The board is shown before a test body runs, so each test starts with stones in place and can
    // push at once.
    PlaybackQueueTest() { showBoard(fixtureBoard()); }

    void push(const Record& record) { m_view->pushNventCache(record); }
    size_t queued() const { return m_view->getNventCache().size(); }
    std::vector<std::string>& calls() { return m_host.calls; }
};

TEST_F(PlaybackQueueTest, ARecordPushedIntoAnEmptyQueuePlaysAtOnceAndOthersWait) {
    push(recordOf(CNventCache::NC_ATTACK));
    EXPECT_EQ(calls(), std::vector<std::string>{"runAttack 0"});
    push(recordOf(CNventCache::NC_SOMMON));
    push(recordOf(CNventCache::NC_CHANGETURN));
    EXPECT_EQ(calls().size(), 1u);
    // The attack being played still counts, since a record stays at the head until it ends.
    EXPECT_EQ(queued(), 3u);

    // One report drains as far as it can: the attack leaves, the summon is played and leaves, and
    // the turn change is played but stays.
    m_view->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"runAttack 0", "runSommon 0", "runChangeTurn 3 2"}));
    EXPECT_EQ(queued(), 1u) << "the turn change waits for its banner";
    m_view->popNventCache(CNventCache::NC_CHANGETURN, 0, nullptr);
    EXPECT_EQ(queued(), 0u);
}

TEST_F(PlaybackQueueTest, WhenEachKindLeavesTheQueue) {
    struct Case {
        int kind;
        const char* call;
        bool waits;
    };
    // The flag tells whether the record stays at the head after being played. A null call means
    // that the host hears nothing, which does not imply an immediate exit: the initial board makes
    // no call and still waits.
    const Case cases[] = {
        {CNventCache::NC_INIT, nullptr, true},
        {CNventCache::NC_SOMMON, "runSommon 0", false},
        {CNventCache::NC_USESKILL, "runCastSpell 0", true},
        {CNventCache::NC_ADDEFFECT, "runAddEffect 0", false},
        {CNventCache::NC_TRIGEREFFECT, "runTrigerEffect 0", false},
        {CNventCache::NC_TRIGERAWAKE, "runTrigerAwake 0", false},
        {CNventCache::NC_REMOVEEFFECT, "runRemoveEffect 0", false},
        {CNventCache::NC_CHANGETURN, "runChangeTurn 3 2", true},
        {CNventCache::NC_ATTACK, "runAttack 0", true},
        {CNventCache::NC_CREATUREDIE, "runCreatureDie 0", false},
        {CNventCache::NC_PROPERTYCHANGE, "runPropertyChange ", false},
        {CNventCache::NC_ANALYSIS, nullptr, false},
        {CNventCache::NC_UNUSED, nullptr, false},
        {CNventCache::NC_CHANGE, nullptr, false},
        {CNventCache::NC_FRIENDBACKUP, "runFriendBackup 0", false},
        {CNventCache::NC_BATTLEEND, "runBattleEndWithDelay 5", false},
        {CNventCache::NC_NONE, nullptr, false},
    };
    for (const Case& c : cases) {
        calls().clear();
        push(recordOf(c.kind));
        std::vector<std::string> expected;
        if (c.call) expected.push_back(c.call);
        EXPECT_EQ(calls(), expected) << "kind " << c.kind;
        EXPECT_EQ(queued(), c.waits ? 1u : 0u) << "kind " << c.kind;
        // A report must name the kind at the head to remove it. A different kind number is sent
        // first and must change nothing, whether the record is still waiting or the queue is
        // already empty.
        m_view->popNventCache(c.kind == CNventCache::NC_INIT ? CNventCache::NC_SOMMON : c.kind + 1, 0,
                              nullptr);
        EXPECT_EQ(queued(), c.waits ? 1u : 0u) << "kind " << c.kind << ": a report of another kind";
        m_view->popNventCache(c.kind, 0, nullptr);
        EXPECT_EQ(queued(), 0u) << "kind " << c.kind;
    }
}

TEST_F(PlaybackQueueTest, WithoutScreenOrPayloadARecordLeavesAtOnce) {
    for (int kind = CNventCache::NC_SOMMON; kind <= CNventCache::NC_BATTLEEND; ++kind) {
        // recordOf fills no payload for these three kinds. An ANALYSIS record without waves is
        // covered by WavesLeaveWhenTheirLastStepEnds.
        if (kind == CNventCache::NC_ANALYSIS || kind == CNventCache::NC_REPLACE ||
            kind == CNventCache::NC_CHANGE)
            continue;
        calls().clear();
        // A battle end without payload cannot be made, because its winner is a plain value.
        if (kind != CNventCache::NC_BATTLEEND) {
            push(std::make_shared<CNventCache>(kind));
            EXPECT_TRUE(calls().empty()) << "kind " << kind << " without payload";
            EXPECT_EQ(queued(), 0u) << "kind " << kind << " without payload";
        }
        // With no screen bound nobody could report an end, so even kinds that normally wait, such
        // as an attack, must leave at once or they would block the queue.
        m_view->bindBattleScene(nullptr);
        push(recordOf(kind));
        EXPECT_TRUE(calls().empty()) << "kind " << kind << " without screen";
        EXPECT_EQ(queued(), 0u) << "kind " << kind << " without screen";
        // The host is bound again for the next kind in the loop.
        m_view->bindBattleScene(&m_host);
    }
}

TEST_F(PlaybackQueueTest, AnAddedEffectLeavesWhenTheScreenSaysItRanOrNot) {
    for (bool runs : {true, false}) {
        // The effect record must leave whichever answer the host gives; otherwise the summon
        // pushed after it would stay stuck.
        m_host.addEffectRuns = runs;
        push(recordOf(CNventCache::NC_ADDEFFECT));
        push(recordOf(CNventCache::NC_SOMMON));
        EXPECT_EQ(queued(), 0u) << runs;
        EXPECT_EQ(calls().back(), "runSommon 0") << runs;
    }
}

TEST_F(PlaybackQueueTest, NothingBehindTheInitialBoardPlaysUntilTheScreenIsActive) {
    push(recordOf(CNventCache::NC_INIT));
    push(recordOf(CNventCache::NC_SOMMON));
    push(removeWave({{0, 0}}));
    // Thirty frames are more than the 9 that a remove needs, so the stone still standing shows
    // that the wave has not begun.
    frames(30);
    EXPECT_TRUE(calls().empty());
    EXPECT_NE(m_view->getBejeweled(0, 0), nullptr);
    m_view->popNventCache(CNventCache::NC_INIT, 0, nullptr);
    EXPECT_EQ(calls().front(), "runSommon 0");
    // The summon left within the pop, so what remains is the remove: 0.15 s at 60 frames a second
    // is 9 frames.
    EXPECT_EQ(framesUntilIdle(), 9);
    EXPECT_EQ(m_view->getBejeweled(0, 0), nullptr);
}

TEST_F(PlaybackQueueTest, ASummonAndADeathReachTheScreenInTheSameCall) {
    push(recordOf(CNventCache::NC_ATTACK));
    push(recordOf(CNventCache::NC_SOMMON));
    push(recordOf(CNventCache::NC_CREATUREDIE));
    push(recordOf(CNventCache::NC_ATTACK));
    // Clearing drops the first attack's call, so the list holds just what the pop sets off.
    calls().clear();
    m_view->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
    EXPECT_EQ(calls(), (std::vector<std::string>{"runSommon 0", "runCreatureDie 0", "runAttack 0"}));
    // The death record left when it was handed over, and the second attack is now at the head. The
    // late report does not match it and removes nothing.
    m_view->popNventCache(CNventCache::NC_CREATUREDIE, 0, nullptr);
    EXPECT_EQ(queued(), 1u) << "the end of a death animation finds no death at the head";
}

TEST_F(PlaybackQueueTest, APopOfAnEmptyQueueIsLogged) {
    LogCapture log;
    m_view->popNventCache();
    EXPECT_TRUE(log.contains("m_qeNventCache empty"));
    // The form with arguments only has to return normally on an empty queue; its log output is not
    // checked.
    m_view->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
}

TEST_F(PlaybackQueueTest, WavesLeaveWhenTheirLastStepEnds) {
    auto empty = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    push(empty);
    EXPECT_EQ(queued(), 0u) << "no waves: popped at once";

    // Wave 1: a remove (0.15 s) and an explode (0.5 s); wave 2: a remove.
    auto record = removeWave({{0, 0}, {1, 0}, {2, 0}});
    CCAnalysis explode;
    explode.type = AT_EXPLODE;
    explode.explode = {{{4, 4, 0, 0, 0}}};
    // Both steps belong to the same wave and run side by side, so the wave lasts as long as the
    // explode.
    record->m_waves[0].push_back(explode);
    record->m_waves.push_back(removeWave({{5, 5}})->m_waves[0]);
    push(record);
    // The host's count rises by one for each of the two steps when the wave starts, not when a
    // step ends.
    EXPECT_EQ(m_host.eliminates, 2);
    EXPECT_EQ(m_view->getBejeweled(4, 4), nullptr) << "an exploded stone leaves at once";
    frames(9);
    EXPECT_EQ(m_view->getBejeweled(0, 0), nullptr);
    // Together with the 9 frames above this makes 29, one short of the explode's 0.5 s, which is
    // 30 frames.
    frames(20);
    EXPECT_EQ(m_host.eliminates, 2) << "the explode has not ended";
    frames(1);
    EXPECT_EQ(m_host.eliminates, 3) << "the second wave starts with the end of the first";
    EXPECT_EQ(framesUntilIdle(), 9);
}

TEST_F(PlaybackQueueTest, ARemoveAndExplodeStepEndsWithItsLongerPart) {
    auto record = std::make_shared<CNventCache>(CNventCache::NC_ANALYSIS);
    CCAnalysis step;
    step.type = AT_ELIMINATE_EXPLODE;
    step.eliminate = {{{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}}};
    // The third number of a cell decides its fate here: the stones with 2, 0 and 3 go at once,
    // while the one with 4 stays on the board.
    step.explode = {{{3, 3, 2, 0, 0}, {3, 4, 0, 0, 0}, {4, 4, 4, 0, 0}}, {{5, 5, 3, 0, 0}}};
    record->m_waves.push_back({step});
    // The count is taken before the push because the explode changes the children during that
    // call.
    size_t before = m_view->getChildrenCount();
    push(record);
    EXPECT_EQ(m_host.eliminates, 0);
    EXPECT_EQ(m_view->getBejeweled(3, 3), nullptr);
    EXPECT_NE(m_view->getBejeweled(4, 4), nullptr) << "z 4 stays";
    // Three stones leave and two bursts arrive, a net change of -1.
    EXPECT_EQ(m_view->getChildrenCount(), before - 3 + 2) << "two star bursts";
    frames(48);
    EXPECT_NE(m_view->getBejeweled(0, 0), nullptr);
    EXPECT_EQ(queued(), 1u) << "the explode part ended, the remove part goes on";
    EXPECT_LT(m_view->getBejeweled(0, 0)->getScale(), 0.8f);
    // The whole step takes 126 frames, or 2.1 s, so 78 are left after the first 48. The record
    // follows the slower remove and not the explode.
    EXPECT_EQ(framesUntilIdle(), 126 - 48);
    EXPECT_EQ(m_view->getBejeweled(0, 0), nullptr);
    EXPECT_EQ(m_view->getBejeweled(1, 0), nullptr);
}

TEST_F(PlaybackQueueTest, ReportsOfBoardStepsChangeNothing) {
    auto record = removeWave({{0, 0}});
    push(record);
    // The board view times its own steps, so a report for ANALYSIS is ignored even if it carries
    // the very cells being removed. The wave still takes its full 9 frames.
    m_view->popNventCache(CNventCache::NC_ANALYSIS, AT_ELIMINATE, &record->m_waves[0][0].eliminate);
    m_view->popNventCache(CNventCache::NC_ANALYSIS, AT_NONE, nullptr);
    EXPECT_EQ(queued(), 1u);
    EXPECT_EQ(framesUntilIdle(), 9);
}

TEST_F(PlaybackQueueTest, APushDuringAPlayOnlyAppends) {
    // A host that pushes a new record while the view is in the middle of playing one.
    struct PushingHost : RecordingHost {
        using RecordingHost::RecordingHost;
        void runSommon(const std::shared_ptr<NTF_Sommon>& summon) override {
            RecordingHost::runSommon(summon);
            // Only slot 0 pushes, and the new record gets slot 1, so the chain stops after one
            // extra summon.
            if (view && summon->slot == 0) {
                auto next = recordOf(CNventCache::NC_SOMMON);
                next->m_sommon->slot = 1;
                view->pushNventCache(next);
                calls.push_back("pushed");
            }
        }
        CBejeweledBoardC* view = nullptr;
    } host(m_view.get());
    // The inherited constructor leaves this struct's own view member null, so it has to be set
    // separately.
    host.view = m_view.get();
    m_view->bindBattleScene(&host);
    push(recordOf(CNventCache::NC_ATTACK));
    push(recordOf(CNventCache::NC_SOMMON));
    push(recordOf(CNventCache::NC_CREATUREDIE));
    m_view->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
    // "pushed" directly follows the first summon, so the push returned without playing anything.
    // The new summon runs last, behind the death that was queued before it.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"runAttack 0", "runSommon 0", "pushed",
                                                    "runCreatureDie 0", "runSommon 1"}));
    // The local host is about to be destroyed while the view lives on in the fixture, so the view
    // must stop pointing at it.
    m_view->bindBattleScene(&m_host);
}

TEST_F(PlaybackQueueTest, AHundredThousandRecordsThatEndAtOnceRunInALoop) {
    push(recordOf(CNventCache::NC_ATTACK));
    // The attack at the head holds these back, so they pile up and are then released by a single
    // pop. Playing each one from inside the previous one would nest 100000 calls deep and could
    // exhaust the stack.
    for (int i = 0; i < 100000; ++i) push(recordOf(CNventCache::NC_PROPERTYCHANGE));
    EXPECT_EQ(queued(), 100001u);
    m_view->popNventCache(CNventCache::NC_ATTACK, 0, nullptr);
    EXPECT_EQ(queued(), 0u);
    // The attack accounts for the one call beyond the 100000.
    EXPECT_EQ(calls().size(), 100001u);
}

}  // namespace
