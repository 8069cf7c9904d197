// The open chat panel drawn as the player sees it: five lines with their
// class portraits, and the invitation dot on the friends tab.
#include <gtest/gtest.h>

#include <filesystem>

#include "ChatTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using ChatDrawnTest = ChatTest;

// Draws the open chat panel with canned answers and compares single pixels of the finished frame
// with expected colours. Sample points are taken in a node's own space and converted to world
// space, so they follow the layout instead of being fixed screen positions. The portrait and its
// frame must match exactly, while the dot only has to pass this loose red test.
bool reddish(const Color4B& c) {
    return c.r > 200 && c.g < 130 && c.b < 130;
}

TEST_F(ChatDrawnTest, TheOpenPanelShowsThePortraitsAndTheFriendsTabDot) {
    answer("getChat", "getChat.xml");
    answer("getFriendInvitation", "flag-0.xml");
    openPanel();
    frames(1);
    ASSERT_EQ(rows().size(), 5u);
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "chat.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    if (const char* keep = std::getenv("VELMORA_KEEP_SNAPSHOTS"))
        std::filesystem::copy_file(file, keep, std::filesystem::copy_options::overwrite_existing);

    // Pixels are read from the last drawn frame, so drawing must be on before the next step; it
    // goes off again at the end.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // The top row is the last line, Eske's (class 5), fully in view.
    ChatSingle* top = rows()[4].get();
    Point corner = top->getSprPic()->convertToWorldSpace(Point(6, 6));
    EXPECT_EQ(frame->pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)),
              (Color4B{160, 160, 176, 255}));
    Point frameEdge = top->getSprFrame()->convertToWorldSpace(Point(2, 45));
    EXPECT_EQ(frame->pixel(static_cast<int>(frameEdge.x), static_cast<int>(frameEdge.y)),
              (Color4B{192, 160, 96, 255}))
        << "the portrait frame around it";

    Point dot = chat()->getMenuItem(2)->convertToWorldSpace(Point(20, 70));
    // One hit among three samples, at x - 5, x and x + 5, is enough, so the dot need not be red at
    // one exact pixel.
    int red = 0;
    for (int d : {-5, 0, 5})
        red += reddish(frame->pixel(static_cast<int>(dot.x) + d, static_cast<int>(dot.y) - 5));
    EXPECT_GT(red, 0) << "the dot on the friends tab";
    Color4B beside = frame->pixel(static_cast<int>(dot.x) + 16, static_cast<int>(dot.y));
    EXPECT_FALSE(reddish(beside)) << "a dot of 0.7 scale";
    director->setDrawsFrames(false);
}

}  // namespace
