// The role class screen in switch mode drawn as the player sees it: the
// lock on a locked class and the selected class's portrait.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RoleClassFixture.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

class RoleClassDrawnTest : public RoleClassFixture {
protected:
    // The colour drawn at the point in the next frame.
    static Color4B drawnAt(const Point& at) {
        Director* director = Director::getInstance();
        director->setDrawsFrames(true);
        frames(1);
        Canvas* frame = director->getLastFrame();
        Color4B colour = frame ? frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y)) : Color4B{};
        director->setDrawsFrames(false);
        return colour;
    }
};

TEST_F(RoleClassDrawnTest, TheLockedClassShowsItsLockAndTheSelectedClassItsPortrait) {
    CreateRoleScene* screen = showSwitch(10101, 1);
    ASSERT_TRUE(screen);
    std::string file = launched.writable() + "roleclass.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    // The lock picture is (192, 48, 48) under its name's letters.
    Point lock = screen->getLock(2)->convertToWorldSpace(Point(4, 4));
    Color4B atLock = drawnAt(lock);
    EXPECT_EQ(atLock, (Color4B{192, 48, 48, 255}))
        << int(atLock.r) << "," << int(atLock.g) << "," << int(atLock.b);
    Point free = screen->getLock(1)->convertToWorldSpace(Point(4, 4));
    EXPECT_FALSE(drawnAt(free) == (Color4B{192, 48, 48, 255})) << "class 1 is unlocked";

    Point portrait = screen->getPortrait()->convertToWorldSpace(Point(10, 10));
    Color4B withPortrait = drawnAt(portrait);
    screen->getPortrait()->setVisible(false);
    Color4B backdrop = drawnAt(portrait);
    EXPECT_EQ(backdrop, (Color4B{0x1c, 0x22, 0x36, 255}));
    EXPECT_FALSE(withPortrait == backdrop) << "the portrait covers the backdrop";
}

}  // namespace
