/*
 * Pairs built events with the frames they must encode to, and checks the match in both directions.
 * One table feeds the encoding test and the decoding test, which, board notices aside, also
 * encodes the decoded event again. A frame is the event id, a header with the id again and the
 * pid, and then the event's own fields. The later tests decode frames put together by hand, to fix
 * what the reader ignores, discards or refuses with an IOException.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Battle/Role.h"
#include "Bytes.h"
#include "Model/Events/Events.h"

using namespace bytes;

namespace {

// The pid is set before fill runs, so a fill may still replace it. Without a fill the fields stay
// as create left them.
template <class E>
std::shared_ptr<E> make(int pid, const std::function<void(E&)>& fill = nullptr) {
    auto event = E::create();
    event->pid = pid;
    if (fill) fill(*event);
    return event;
}

// Six bytes that follow a frame's leading id: the id again in two bytes and the pid in four, low
// byte first. header(138, 1) gives 8A 00 01 00 00 00.
Bytes header(unsigned short id, int pid) {
    return cat({id16(id), le(pid)});
}

CCXYZTO cell(int x, int y, int z, int tid = 0, int oid = 0) {
    return CCXYZTO{x, y, z, tid, oid};
}

struct Golden {
    const char* name;
    std::shared_ptr<GameEvent> event;
    Bytes frame;
};

std::vector<Golden> goldenFrames() {
    auto board = std::make_shared<CBBInit>();
    board->m_TID[0][0] = 8;
    board->m_OID[0][0] = 101;
    board->m_TID[0][1] = 9;
    board->m_OID[0][1] = 102;
    // Cells travel as pairs of m_TID and m_OID, the second index running fastest, so the two cells
    // set above fill 16 bytes. The body has room for 36 pairs, and resize zeroes the other 272
    // bytes.
    Bytes boardBody = ints({8, 101, 9, 102});
    boardBody.resize(288, 0);

    CCAnalysis swap;
    swap.type = AT_SWAP;
    swap.a = {1, 2};
    swap.b = {1, 3};
    CCAnalysis eliminate;
    eliminate.type = AT_ELIMINATE;
    eliminate.eliminate = {{cell(0, 5, 1, 8, 1), cell(1, 5, 0, 8, 2)}};
    CCAnalysis combine;
    combine.type = AT_COMBINE;
    // The z of 9 does not reach the wire: a combine record is written as x, y, tid, oid, here 2,
    // 2, 1, 77.
    combine.combine = {{cell(2, 2, 9, 1, 77)}};
    CCAnalysis explode;
    explode.type = AT_EXPLODE;
    explode.explode = {{cell(3, 3, 2)}, {cell(4, 4, 3)}};
    CCAnalysis both;
    both.type = AT_ELIMINATE_EXPLODE;
    // In this combined step the eliminate record loses its z, so the cell travels as 1, 1, while
    // the explode record keeps it and travels as 2, 1, 4. The plain eliminate step above does
    // write z.
    both.eliminate = {{cell(1, 1, 5)}};
    both.explode = {{cell(2, 1, 4)}};
    CCAnalysis drop;
    drop.type = AT_DROP;
    // The flag that ends a record here goes first on the wire, as one byte. When it is false the
    // fifth and sixth numbers are left out and the record takes 17 bytes; when it is true they
    // follow and it takes 25.
    drop.drop = {{CCXYTOMoveOr{0, 3, 0, 5, 0, 0, false}, CCXYTOMoveOr{0, -1, 0, 4, 10, 500, true}}};
    CCAnalysis change;
    change.type = AT_CHANGE;
    change.change = {{cell(5, 0, 0, 14, 3)}};
    CCAnalysis reshuffle;
    reshuffle.type = AT_RESHUFFLE;
    reshuffle.board = board;
    CCAnalysis emptyReshuffle;
    emptyReshuffle.type = AT_RESHUFFLE;
    CCAnalysis remove;
    remove.type = AT_REMOVE;
    // The expected frame has just the type 9 for this step, so the cell is lost on the wire.
    remove.remove = {{cell(0, 0, 0)}};

    auto analysis = make<NTF_BBAnalysis>(-1, [&](NTF_BBAnalysis& e) {
        e.waves = {
            {swap, eliminate, combine}, {explode, both, drop}, {change, reshuffle, emptyReshuffle, remove}};
    });
    // Counts lead at each level: waves, steps in a wave, groups, records. The swap has no groups
    // and reads 1, 1, 2, 1, 3: its type and then the two cells. The third wave counts 4 steps,
    // because the empty reshuffle and the remove are counted although they carry no cells.
    Bytes analysisFrame = cat({
        id16(153),
        header(153, -1),
        ints({3}),
        ints({3}),
        ints({1, 1, 2, 1, 3}),
        ints({4, 1, 2, 0, 5, 1, 1, 5, 0}),
        ints({5, 1, 1, 2, 2, 1, 77}),
        ints({3}),
        ints({6, 2, 1, 3, 3, 2, 1, 4, 4, 3}),
        ints({7, 1, 1, 1, 1, 1, 1, 2, 1, 4}),
        ints({8, 1, 2}),
        {0},
        ints({0, 3, 0, 5}),
        {1},
        ints({0, -1, 0, 4, 10, 500}),
        ints({4}),
        ints({10, 1, 1, 5, 0, 0, 14, 3}),
        ints({11}),
        {1},
        text("BBInit"),
        boardBody,
        ints({11}),
        {0},
        ints({9}),
    });

    // Without a reshuffle the whole notice is written in one piece.
    auto plainAnalysis = make<NTF_BBAnalysis>(-1, [&](NTF_BBAnalysis& e) {
        e.waves = {{swap, eliminate, combine}, {explode, both, drop}, {change, remove}};
    });
    Bytes plainAnalysisFrame = cat({
        id16(153),
        header(153, -1),
        ints({3}),
        ints({3}),
        ints({1, 1, 2, 1, 3}),
        ints({4, 1, 2, 0, 5, 1, 1, 5, 0}),
        ints({5, 1, 1, 2, 2, 1, 77}),
        ints({3}),
        ints({6, 2, 1, 3, 3, 2, 1, 4, 4, 3}),
        ints({7, 1, 1, 1, 1, 1, 1, 2, 1, 4}),
        ints({8, 1, 2}),
        {0},
        ints({0, 3, 0, 5}),
        {1},
        ints({0, -1, 0, 4, 10, 500}),
        ints({2}),
        ints({10, 1, 1, 5, 0, 0, 14, 3}),
        ints({9}),
    });

    // This one object goes into the event and also writes its own part of the expected frame. That
    // row therefore checks where the role sits, behind a flag byte and a class name, and not the
    // role's own layout.
    auto role = std::make_shared<Role>();
    return {
        {"REQ_StartBattle from pid 1, stage 10101",
         make<REQ_StartBattle>(1, [](auto& e) { e.stageId = 10101; }),
         {0x8A, 0x00, 0x8A, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x75, 0x27, 0x00, 0x00}},
        {"REQ_SceneMove writes the header once",
         make<REQ_SceneMove>(5),
         {0xB4, 0x00, 0xB4, 0x00, 0x05, 0x00, 0x00, 0x00}},
        {"REQ_EnterBattleOk writes the header twice",
         make<REQ_EnterBattleOk>(5),
         {0x8D, 0x00, 0x8D, 0x00, 0x05, 0x00, 0x00, 0x00, 0x8D, 0x00, 0x05, 0x00, 0x00, 0x00}},
        {"SEV_PvPRoleJoin writes the header once", make<SEV_PvPRoleJoin>(2),
         cat({id16(147), header(147, 2)})},
        {"EV_FriendBackupSommon writes the header once", make<EV_FriendBackupSommon>(-1),
         cat({id16(169), header(169, -1)})},
        {"EV_UpdateDiamend keeps its balance in memory",
         make<EV_UpdateDiamend>(3, [](auto& e) { e.diamond = 99; }),
         cat({id16(186), header(186, 3), header(186, 3)})},
        {"REQ_CreateBattle in wire order without an opponent",
         make<REQ_CreateBattle>(1,
                                [](auto& e) {
                                    // Different values make a swapped order visible. The wire has
                                    // role id 101, mode 0, level 5, power 7, another zero int and
                                    // a zero byte for the absent opponent.
                                    e.npcRoleId = 101;
                                    e.npcLevel = 5;
                                    e.npcPower = 7;
                                }),
         cat({id16(135), header(135, 1), ints({101, 0, 5, 7, 0}), {0}})},
        {"REQ_CreateBattle with an opponent role",
         make<REQ_CreateBattle>(1,
                                [&](auto& e) {
                                    e.mode = 2;
                                    e.opponentRole = role;
                                }),
         cat({id16(135),
              header(135, 1),
              ints({0, 2, 0, 0, 0}),
              {1},
              text("Role"),
              written([&](OutputStream& out) { role->writeTo(out); })})},
        {"NTF_SelectTarget: type, team selector, mode, role, skill",
         make<NTF_SelectTarget>(4,
                                [](auto& e) {
                                    e.targetType = 64;
                                    e.mode = 2;
                                    e.teamSelector = 3;
                                    e.roleId = 4;
                                    e.skillId = 5;
                                }),
         cat({id16(163), header(163, 4), ints({64, 3, 2, 4, 5})})},
        {"REQ_SelectTargetOk: role, type, target, mode, side",
         make<REQ_SelectTargetOk>(4,
                                  [](auto& e) {
                                      e.roleId = 1;
                                      e.targetType = 32;
                                      e.mode = 3;
                                      e.target = 77;
                                      e.side = 2;
                                  }),
         cat({id16(164), header(164, 4), ints({1, 32, 77, 3, 2})})},
        {"EV_ManaChange with a colour map",
         make<EV_ManaChange>(-1,
                             [](auto& e) {
                                 e.roleId = 9;
                                 // Given out of key order; the frame has the entry count 2 and
                                 // then key 1 before key 0x100.
                                 e.mana = {{0x100, 4}, {0x1, 12}};
                             }),
         cat({id16(158), header(158, -1), ints({9, 2, 0x1, 12, 0x100, 4})})},
        {"EV_PropertyChange with two strings",
         make<EV_PropertyChange>(-1,
                                 [](auto& e) {
                                     e.objId = 3;
                                     e.name = "m_hp";
                                     e.value = "120";
                                 }),
         cat({id16(161), header(161, -1), le(3), text("m_hp"), text("120")})},
        {"REQ_BBAnalysis kind 1 swaps two cells",
         make<REQ_BBAnalysis>(1,
                              [](auto& e) {
                                  e.kind = 1;
                                  e.a = {2, 3};
                                  e.b = {3, 3};
                              }),
         cat({id16(150), header(150, 1), ints({1, 2, 3, 3, 3})})},
        {"REQ_BBAnalysis kind 10 carries stone changes",
         make<REQ_BBAnalysis>(1,
                              [](auto& e) {
                                  e.kind = 10;
                                  e.cells = {CCXYZTO{1, 2, 0, 14, 9}};
                              }),
         cat({id16(150), header(150, 1), ints({10, 1, 1, 2, 0, 14, 9})})},
        {"REQ_BBAnalysis of another kind writes only the kind",
         make<REQ_BBAnalysis>(1,
                              [](auto& e) {
                                  e.kind = 3;
                                  e.a = {1, 1};
                              }),
         cat({id16(150), header(150, 1), ints({3})})},
        {"NTF_BattleBegin with its board and no battle",
         make<NTF_BattleBegin>(2, [&](auto& e) { e.board = board; }),
         cat({id16(139), header(139, 2), {0}, {1}, text("BBInit"), boardBody})},
        {"NTF_BBAnalysis with every step type", analysis, analysisFrame},
        {"NTF_BBAnalysis without a reshuffle", plainAnalysis, plainAnalysisFrame},
    };
}

TEST(GoldenFrames, EventsEncodeToTheirFrames) {
    for (const auto& golden : goldenFrames()) {
        EXPECT_EQ(hex(golden.frame), hex(frameOf(golden.event))) << golden.name;
    }
}

// Comparing encoded bytes needs no equality between events, but it cannot notice a field that
// stays off the wire, such as the diamond balance of 99.
TEST(GoldenFrames, FramesDecodeToEventsThatEncodeTheSame) {
    for (const auto& golden : goldenFrames()) {
        auto decoded = decode(golden.frame);
        ASSERT_TRUE(decoded) << golden.name;
        EXPECT_EQ(golden.event->getEventId(), decoded->getEventId()) << golden.name;
        EXPECT_EQ(golden.event->pid, decoded->pid) << golden.name;
        // A remove step does not reach the reader, so compare without it.
        if (golden.event->getEventId() == NTF_BBAnalysis::s_eventId) continue;
        EXPECT_EQ(hex(golden.frame), hex(frameOf(decoded))) << golden.name;
    }
}

// The leading id picks the class: 138 gives a REQ_StartBattle although the header says 999, and
// the pid is still read from behind that second id.
TEST(GoldenFrames, SecondIdOfTheHeaderIsIgnored) {
    auto decoded = decode(cat({id16(138), id16(999), le(7), ints({0, 10101})}));
    auto start = std::dynamic_pointer_cast<REQ_StartBattle>(decoded);
    ASSERT_TRUE(start);
    EXPECT_EQ(7, start->pid);
    EXPECT_EQ(10101, start->stageId);
}

TEST(GoldenFrames, UnknownIdDecodesToNothing) {
    for (unsigned short id : {0, 134, 148, 159, 160, 193}) {
        EXPECT_FALSE(decode(cat({id16(id), header(id, 1)}))) << id;
    }
}

// In the first case two waves hold the types 2, 3, 9 and then 99; no step is kept, and the emptied
// waves go as well. In the second, a drop and an eliminate both have 0 groups and type 4 alone
// remains. The reader must still consume what it discards, or the next type would be misread.
TEST(GoldenFrames, BoardReaderKeepsOnlyPlayableSteps) {
    struct Case {
        const char* name;
        Bytes waves;
        std::vector<std::vector<int>> stepTypes;  // per wave
    } cases[] = {
        {"waves of steps without data disappear", ints({2, 3, 2, 3, 9, 1, 99}), {}},
        {"a drop without groups is dropped", ints({1, 2, 8, 0, 4, 0}), {{4}}},
        {"an eliminate without groups is kept", ints({1, 1, 4, 0}), {{4}}},
        {"an explode without groups is kept", ints({1, 1, 6, 0}), {{6}}},
        {"a reshuffle without a board is kept", cat({ints({1, 1, 11}), {0}}), {{11}}},
    };
    for (const auto& c : cases) {
        auto decoded =
            std::dynamic_pointer_cast<NTF_BBAnalysis>(decode(cat({id16(153), header(153, 1), c.waves})));
        ASSERT_TRUE(decoded) << c.name;
        std::vector<std::vector<int>> types;
        for (const auto& wave : decoded->waves) {
            types.emplace_back();
            for (const auto& step : wave) types.back().push_back(step.type);
        }
        EXPECT_EQ(c.stepTypes, types) << c.name;
    }
}

// The step announces three groups of 2, 0 and 1 records. The empty one vanishes, so the last group
// moves up to index 1.
TEST(GoldenFrames, DropGroupsWithoutRecordsAreNotKept) {
    Bytes notNew = cat({{0}, ints({1, 2, 1, 4})});
    Bytes isNew = cat({{1}, ints({1, -1, 1, 3, 9, 44})});
    EXPECT_EQ(17u, notNew.size());
    EXPECT_EQ(25u, isNew.size());
    auto decoded = std::dynamic_pointer_cast<NTF_BBAnalysis>(decode(cat(
        {id16(153), header(153, 1), ints({1, 1, 8, 3, 2}), notNew, isNew, ints({0}), ints({1}), notNew})));
    ASSERT_TRUE(decoded);
    ASSERT_EQ(1u, decoded->waves.size());
    const auto& drop = decoded->waves[0][0].drop;
    ASSERT_EQ(2u, drop.size());
    EXPECT_EQ(2u, drop[0].size());
    EXPECT_EQ((CCXYTOMoveOr{1, -1, 1, 3, 9, 44, true}), drop[0][1]);
    EXPECT_EQ(1u, drop[1].size());
}

// The levels before the bad count are valid, and the body ends right at it: 1, 1, 5, 1, -2 is one
// wave, one step, type 5, one group and then -2 records.
TEST(GoldenFrames, BoardCountsAreChecked) {
    const Bytes bad[] = {
        ints({-1}),                 // waves
        ints({1, 1000}),            // steps
        ints({1, 1, 4, 1000}),      // groups
        ints({1, 1, 5, 1, -2}),     // records
        ints({1, 1, 8, 1, 99999}),  // drop records
    };
    for (const auto& waves : bad) {
        EXPECT_THROW(decode(cat({id16(153), header(153, 1), waves})), IOException) << hex(waves);
    }
    EXPECT_THROW(decode(cat({id16(150), header(150, 1), ints({10, 500})})), IOException);
}

}  // namespace
