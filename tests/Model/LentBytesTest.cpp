#include <gtest/gtest.h>

#include <string>

#include "Battle/Role.h"
#include "Bytes.h"
#include "Model/Events/Events.h"
#include "Model/IOException.h"

using namespace bytes;

namespace {

// The pipe without its lending: every field goes through read and write, as
// before the streams decoded in place.
class PlainPipe : public IO {
public:
    explicit PlainPipe(std::shared_ptr<MyMemory> memory) : m_memory(std::move(memory)) {}
    bool isInvalid() const override { return false; }
    int available() const override { return m_memory->available(); }
    int read(void* buffer, int length) override { return m_memory->read(buffer, length); }
    int write(const void* data, int length) override { return m_memory->write(data, length); }

private:
    std::shared_ptr<MyMemory> m_memory;
};

Bytes plainFrameOf(const std::shared_ptr<GameEvent>& event) {
    auto memory = MemoryFactory::createMemory();
    {
        OutputStream out(std::make_shared<PlainPipe>(memory));
        out << event;
    }
    return drain(memory);
}

// A hero whose name alone fills most of a block, so its frame runs over into
// a second one at an arbitrary field.
std::shared_ptr<GameEvent> roleSpanningBlocks(int nameLength) {
    auto role = std::make_shared<Role>();
    role->m_name = std::string(nameLength, 'n');
    role->m_pic = "hero.png";
    role->m_exp = 1234;
    role->m_mana[Role::s_red] = 7;
    auto select = REQ_SelectRole::create();
    select->pid = 3;
    select->role = role;
    return select;
}

TEST(LentBytes, FramesAreTheBytesOfFieldByFieldWriting) {
    // Lengths that end the first block inside an int, on an int's edge, in a
    // bool and in a string.
    for (int nameLength : {10, 4000, 4042, 4043, 4044, 4045, 4080, 5000, 9000}) {
        auto event = roleSpanningBlocks(nameLength);
        EXPECT_EQ(plainFrameOf(event), frameOf(event)) << "name of " << nameLength;
    }
}

TEST(LentBytes, FramesOverBlockEdgesDecodeAsFieldByFieldReading) {
    for (int nameLength : {4042, 4043, 4044, 4045, 9000}) {
        Bytes frame = frameOf(roleSpanningBlocks(nameLength));
        auto lent = decode(frame);
        auto memory = pipeOf(frame);
        std::shared_ptr<GameEvent> plain;
        InputStream in(std::make_shared<PlainPipe>(memory));
        in >> plain;
        ASSERT_TRUE(lent && plain) << nameLength;
        EXPECT_EQ(frameOf(plain), frameOf(lent)) << "name of " << nameLength;
        auto role = std::dynamic_pointer_cast<REQ_SelectRole>(lent)->role;
        EXPECT_EQ(role->m_name.size(), static_cast<size_t>(nameLength));
        EXPECT_EQ(role->m_exp, 1234);
    }
}

// A move's notice with a step of each kind whose groups travel as runs:
// lines, a combination, a blast, a drop of old and new stones, a change.
std::shared_ptr<GameEvent> boardNotice() {
    CCAnalysis eliminate;
    eliminate.type = AT_ELIMINATE;
    eliminate.eliminate = {{{1, 2, 0, 0, 0}, {2, 2, 1, 0, 0}, {3, 2, 0, 0, 0}}, {{5, 0, 0, 0, 0}}};
    CCAnalysis combine;
    combine.type = AT_COMBINE;
    combine.combine = {{{2, 2, 2, 1, 0}, {1, 2, 0, 0, 0}, {3, 2, 0, 0, 0}}};
    CCAnalysis explode;
    explode.type = AT_EXPLODE;
    explode.explode = {{{4, 4, 2, 0, 0}, {3, 3, 0, 0, 0}}};
    CCAnalysis drop;
    drop.type = AT_DROP;
    drop.drop = {{{1, 1, 1, 2, 0, 0, false}, {1, -1, 1, 1, 9, 4001, true}, {1, -2, 1, 0, 12, 4002, true}},
                 {{3, -1, 3, 2, 8, 4003, true}}};
    CCAnalysis change;
    change.type = AT_CHANGE;
    change.change = {{{0, 5, 0, 14, 77}, {5, 5, 0, 1, 78}}};
    auto notice = NTF_BBAnalysis::create();
    notice->pid = 4;
    notice->waves = {{eliminate, combine, explode}, {drop}, {change}};
    return notice;
}

// Events of scalars and of a map, for frames that start at every offset
// before a block's end, so that each run of fields is cut at each byte.
std::vector<std::shared_ptr<GameEvent>> eventsOfRuns() {
    auto attack = EV_Attack::create();
    attack->pid = 2;
    attack->attackerId = 11;
    attack->source = -1;
    attack->skillIndex = 3;
    attack->damage = 0x12345678;
    attack->targetId = 21;
    attack->targetHp = -400;
    attack->shieldLeft = 9;
    auto mana = EV_ManaChange::create();
    mana->roleId = 5;
    mana->mana = {{1, 10}, {2, -20}, {4, 40}, {7, 70}};
    auto enter = REQ_EnterBattleOk::create();
    enter->pid = 6;
    return {attack, mana, enter, boardNotice()};
}

TEST(LentBytes, RunsOfFieldsCutByABlockEdgeAreWrittenAndReadAsFieldByField) {
    for (const auto& event : eventsOfRuns()) {
        const Bytes frame = plainFrameOf(event);
        for (int pad = 4096 - static_cast<int>(frame.size()) - 1; pad < 4096; ++pad) {
            const std::string where =
                "event " + std::to_string(event->getEventId()) + " at " + std::to_string(pad);
            auto memory = MemoryFactory::createMemory();
            const Bytes padding(static_cast<size_t>(pad), 0xEE);
            memory->write(padding.data(), pad);
            {
                OutputStream out(memory);
                out << event;
            }
            Bytes written = drain(memory);
            ASSERT_EQ(Bytes(written.begin() + pad, written.end()), frame) << where;

            memory->write(padding.data(), pad);
            memory->write(frame.data(), static_cast<int>(frame.size()));
            Bytes skipped(static_cast<size_t>(pad));
            memory->read(skipped.data(), pad);
            InputStream in(memory);
            std::shared_ptr<GameEvent> read;
            in >> read;
            ASSERT_TRUE(read) << where;
            EXPECT_EQ(plainFrameOf(read), frame) << where;
            EXPECT_EQ(memory->available(), 0) << where;
        }
    }
}

TEST(LentBytes, InPlaceAccessRefusesNegativeLengths) {
    auto source = pipeOf(ints({1, 2}));
    InputStream in(source);
    auto sink = MemoryFactory::createMemory();
    OutputStream out(sink);
    {
        InputStream::Frame reading(in);
        OutputStream::Frame writing(out);
        int value = 0;
        in >> value;
        out << value;
        EXPECT_EQ(in.readInPlace(-4), nullptr);
        EXPECT_EQ(out.writeInPlace(-4), nullptr);
        in >> value;
        out << value;
    }
    EXPECT_EQ(drain(sink), ints({1, 2})) << "neither stream stepped back";
}

TEST(LentBytes, PipeHoldsEachFieldAsSoonAsItIsWrittenOutsideAFrame) {
    auto memory = MemoryFactory::createMemory();
    OutputStream out(memory);
    out << 7;
    EXPECT_EQ(memory->available(), 4);
    out << true;
    EXPECT_EQ(memory->available(), 5);
    InputStream in(memory);
    int value = 0;
    in >> value;
    EXPECT_EQ(value, 7);
    EXPECT_EQ(memory->available(), 1) << "a read outside a frame is taken from the pipe at once";
}

TEST(LentBytes, ReadsOutsideAFrameFreeDrainedBlocks) {
    auto pipe = MyMemoryStream::createInstance();
    auto memory = std::make_shared<MyMemory>(pipe);
    {
        OutputStream out(memory);
        for (int i = 0; i < 1025; ++i) out << i;
    }
    ASSERT_EQ(pipe->blockCount(), 2);
    InputStream in(memory);
    int value = 0;
    for (int i = 0; i < 1024; ++i) in >> value;
    EXPECT_EQ(value, 1023);
    EXPECT_EQ(pipe->blockCount(), 1) << "the first block goes once it is read";
    EXPECT_EQ(in.available(), 4);
}

TEST(LentBytes, TruncatedFrameThrowsAndTakesWhatItRead) {
    Bytes frame = frameOf(roleSpanningBlocks(4044));
    frame.resize(frame.size() - 3);
    auto memory = pipeOf(frame);
    {
        InputStream in(memory);
        std::shared_ptr<GameEvent> event;
        EXPECT_THROW(in >> event, IOException);
    }
    EXPECT_EQ(memory->available(), 0) << "the reader took the bytes up to the failure";
}

// Each cut of a board notice fails as a short frame, wherever the cut
// falls in a run of records read in one piece.
TEST(LentBytes, CutBoardNoticesThrow) {
    const Bytes frame = frameOf(boardNotice());
    for (size_t length = 4; length < frame.size(); ++length) {
        auto memory = pipeOf(Bytes(frame.begin(), frame.begin() + static_cast<long>(length)));
        InputStream in(memory);
        std::shared_ptr<GameEvent> event;
        EXPECT_THROW(in >> event, IOException) << "cut at " << length;
    }
}

TEST(LentBytes, CountsAreCheckedAgainstTheBytesLeftInsideAFrame) {
    // An EV_ManaChange whose map claims more entries than bytes follow, though
    // fewer than the whole frame holds.
    Bytes frame = cat({id16(EV_ManaChange::s_eventId), le(1), le(5), le(20), le(1), le(2)});
    auto memory = pipeOf(frame);
    InputStream in(memory);
    std::shared_ptr<GameEvent> event;
    try {
        in >> event;
        ADD_FAILURE() << "no error";
    } catch (const IOException& error) {
        EXPECT_STREQ(error.what(), "InputStream std::map error");
    }
}

TEST(LentBytes, HopsOneAfterAnotherShareNothing) {
    auto first = MemoryFactory::copyEvent(roleSpanningBlocks(5000));
    auto start = REQ_StartBattle::create();
    start->stageId = 10101;
    auto second = std::dynamic_pointer_cast<REQ_StartBattle>(MemoryFactory::copyEvent(start));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(second->stageId, 10101);
    EXPECT_EQ(frameOf(first), frameOf(roleSpanningBlocks(5000)));
}

}  // namespace
