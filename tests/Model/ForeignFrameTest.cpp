// Frames as a hostile device could send them: they are refused with the
// decoder's one error before they cost the reader's stack or memory. Each
// is decoded on a small stack, where unbounded recursion would crash.
#include <gtest/gtest.h>

#include <string>

#include "Bytes.h"
#include "Model/Events/Events.h"
#include "Model/IOException.h"
#include "SmallStack.h"

using namespace bytes;

namespace {

// REQ_SelectRole whose role is a Team whose first role is a Team, and so
// on: 21 bytes a level.
Bytes nestedTeams(int levels) {
    Bytes object = {0};
    for (int i = 0; i < levels; ++i) object = cat({{1}, text("Team"), ints({0, 1}), object, le(0)});
    return cat({id16(REQ_SelectRole::s_eventId), id16(REQ_SelectRole::s_eventId), le(5), object});
}

std::string decodeError(const Bytes& frame) {
    std::string error;
    runOnSmallStack([&] {
        try {
            decode(frame);
        } catch (const IOException& e) {
            error = e.what();
        }
    });
    return error;
}

TEST(ForeignFrame, ObjectsNestedDeeperThanTheBoundAreRefused) {
    Bytes deep = nestedTeams(3000);
    EXPECT_LT(deep.size(), 64u * 1024) << "fits in one relay message";
    EXPECT_EQ(decodeError(deep), "InputStream object nesting error");
    EXPECT_EQ(decodeError(nestedTeams(InputStream::kMaxObjectDepth + 1)), "InputStream object nesting error");
}

TEST(ForeignFrame, ObjectsNestedUpToTheBoundDecode) {
    std::shared_ptr<GameEvent> event;
    runOnSmallStack([&] { event = decode(nestedTeams(InputStream::kMaxObjectDepth)); });
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->pid, 5);
    EXPECT_EQ(std::static_pointer_cast<REQ_SelectRole>(event)->role, nullptr) << "a Team is not a role";
}

TEST(ForeignFrame, CountsBeyondTheBytesLeftAreRefusedBeforeAnythingIsMade) {
    struct Row {
        const char* what;
        Bytes frame;
        const char* error;
    };
    const Row rows[] = {
        {"30,000,000 roles", cat({id16(145), id16(145), le(1), le(30000000), Bytes(16, 0)}),
         "InputStream std::list error"},
        {"a team's roles", cat({id16(146), id16(146), le(1), {1}, text("Team"), ints({0, 2000000000})}),
         "std::vector error"},
        {"skills", cat({id16(162), id16(162), le(1), le(7), le(0x7fffffff)}), "InputStream std::map error"},
        {"mana", cat({id16(158), id16(158), le(1), le(7), le(-1)}), "InputStream std::map error"},
        {"board groups", cat({id16(153), id16(153), le(1), le(1 << 30)}), "NTF_BBAnalysis count error"},
        {"a name", cat({id16(146), id16(146), le(1), {1}, le(1 << 30), Bytes(8, 'R')}),
         "InputStream std::string error"},
    };
    for (const Row& row : rows) EXPECT_EQ(decodeError(row.frame), row.error) << row.what;
}

}  // namespace
