// The guild list's rows: which touches ask to join, and what the join
// request's answers show.
#include <gtest/gtest.h>

#include "GuildTest.h"

using namespace engine;

namespace {

using GuildListTest = GuildTest;

// The top row (Tidewatch) lies fully in view at the list's upper end.
GuildSingle* topRow(const std::vector<GuildSingle*>& rows) {
    // Rows stack upwards in the order of the answer, so the last one is the highest. An empty list
    // gives null instead of a call to back() on an empty vector, which is undefined.
    return rows.empty() ? nullptr : rows.back();
}

TEST_F(GuildListTest, ATapAsksToJoinWhileAFingerMovedOver50PointsIsScrolling) {
    // The limit is the straight distance and is inclusive: a move of (30, 40) is exactly 50 points
    // and still counts as a tap, while 51 points along one axis is a scroll.
    const struct {
        const char* name;
        float dx;
        float dy;
        bool asks;
    } cases[] = {
        {"a tap", 0, 0, true},
        {"a tap that moved 50 points", 30, 40, true},
        {"a drag of 51 points", 51, 0, false},
    };
    openFrame();
    for (const auto& c : cases) {
        GuildSingle* row = topRow(guildRows());
        ASSERT_TRUE(row);
        touchOn(row, 200, 70, c.dx, c.dy);
        EXPECT_EQ(questions().size(), c.asks ? 1u : 0u) << c.name;
        // A row must drop its armed state when the touch ends, after a drag as much as after a
        // tap.
        EXPECT_FALSE(row->isArmed()) << c.name;
        if (c.asks) EXPECT_EQ(lastQuestion(), "Ask to join Tidewatch?") << c.name;
        // Cancelling closes the question, so the next case counts from zero, and it feeds the
        // final check that no join request went out.
        if (c.asks) answerQuestion(false);
    }
    EXPECT_EQ(guildSent("requestJoinGuild"), 0) << "nothing without the player's OK";
}

TEST_F(GuildListTest, OnlyThePartOfARowInsideTheVisibleListTakesATouch) {
    GuildFrame* window = openFrame();
    // At the upper end the middle row (175..315 of the content) straddles
    // the list's lower edge.
    GuildSingle* middle = guildRows()[1];
    // Touch heights are given within the row, which starts at 175: y = 30 is content height 205,
    // under the list's lower edge, and y = 110 is 285, inside it.
    ScrollView* list = window->getScrollViewGuild();
    const struct {
        const char* name;
        float y;
        bool asks;
    } cases[] = {
        {"below the list's edge", 30, false},
        {"inside the list", 110, true},
    };
    for (const auto& c : cases) {
        // Confirms the geometry before the touch. In the list's own space its lower edge is y = 0,
        // so a layout change fails here rather than quietly moving both touches to the same side.
        Point inView = list->convertToNodeSpace(middle->convertToWorldSpace(Point(200, c.y)));
        ASSERT_EQ(inView.y >= 0, c.asks) << c.name;
        touchOn(middle, 200, c.y);
        EXPECT_EQ(questions().size(), c.asks ? 1u : 0u) << c.name;
        if (c.asks) answerQuestion(false);
    }
}

TEST_F(GuildListTest, APlayerInAGuildTapsRowsWithoutEffect) {
    openAsMaster();
    GuildSingle* row = topRow(guildRows());
    ASSERT_TRUE(row);
    touchOn(row, 200, 70);
    // The second touch is an 80 point drag, so neither a tap nor a scroll may raise the question
    // for a player who has a guild.
    touchOn(row, 200, 70, 0, -80);
    EXPECT_TRUE(questions().empty());
    EXPECT_EQ(guildSent("requestJoinGuild"), 0);
}

TEST_F(GuildListTest, TheJoinRequestsAnswerShowsItsBoxes) {
    // Results 1 and -1 share the general failure box. Result 3 shows that box too and puts the
    // specific reason on top of it, and the unknown 9 shows nothing.
    const struct {
        int result;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, {"Your request has been sent."}},
        {1, {"The request could not be answered."}},
        {2, {"You are already in a guild."}},
        {3, {"The request could not be answered.", "Your guild is full."}},
        {-1, {"The request could not be answered."}},
        {9, {}},
    };
    openFrame();
    for (const auto& c : cases) {
        guildResult("requestJoinGuild", c.result);
        touchOn(topRow(guildRows()), 200, 70);
        takeEffects();
        answerQuestion(true);
        // Guild 9 is Tidewatch, the touched top row. The overlay opens as soon as the request
        // leaves and has to be gone with the answer, whatever its result.
        EXPECT_EQ(guildBody("requestJoinGuild"), "uid=10001&guildId=9") << c.result;
        EXPECT_TRUE(overlayOpen()) << c.result;
        frames(1);
        EXPECT_FALSE(overlayOpen()) << c.result;
        EXPECT_EQ(boxTexts(), c.boxes) << "the last box lies on top: " << c.result;
        closeBoxes();
    }
}

}  // namespace
