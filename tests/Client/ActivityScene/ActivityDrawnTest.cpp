// A drawn frame of the activity window: with three rows the list opens at
// its top, the first two rows' pictures in their places and the third
// below the list's edge, clipped away.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ActivityTest.h"
#include "Client/ActivityScene/ActivityItem.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

bool near(const Color4B& pixel, const Color3B& colour) {
    return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
           std::abs(pixel.b - colour.b) < 24;
}

class ActivityDrawnTest : public ActivityTest {};

TEST_F(ActivityDrawnTest, TheListShowsItsFirstTwoRowsAndClipsTheThird) {
    // Rows: duels (red), the meal (orange), gold battles (yellow).
    feed("<PVPActivity id=\"1\"/><FoodActivity id=\"2\"/><BattleActivity id=\"4\"/>");
    openWindow();
    ASSERT_EQ(rows().size(), 3u);
    std::string png = m_launched->writable() + "activity.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    // Near the row's left edge, clear of the picture's name and the texts.
    auto pixelAt = [&](int row) {
        const Point at = rows()[static_cast<size_t>(row)]->convertToWorldSpace(Point(8, 120));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Color4B first = pixelAt(0);
    const Color4B second = pixelAt(1);
    const Color4B third = pixelAt(2);
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(near(first, Color3B{0xa0, 0x30, 0x30}))
        << int(first.r) << "," << int(first.g) << "," << int(first.b);
    EXPECT_TRUE(near(second, Color3B{0xc0, 0x80, 0x30}))
        << int(second.r) << "," << int(second.g) << "," << int(second.b);
    EXPECT_TRUE(near(third, Color3B{0x2a, 0x30, 0x42}))
        << "the window's own frame where the clipped row lies";
}

}  // namespace
