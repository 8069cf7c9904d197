// A drawn frame of the matchmaking popup after 65 s of waiting: the clock's
// digit pictures over the ring, which is half wound (its right half drawn).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Client/CommonUI/PvP.h"
#include "MatchmakingTest.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

// Runs the popup to a chosen moment, draws one frame and compares single pixels with the expected
// picture colours. Sample points are given in a node's own coordinates, turned into world
// coordinates and read from the canvas; a colour matches when each channel differs by less than
// 24.
bool near(const Color4B& pixel, const Color3B& colour) {
    return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
           std::abs(pixel.b - colour.b) < 24;
}

Color4B drawnAt(Canvas& frame, Node* node, const Point& at) {
    Point world = node->convertToWorldSpace(at);
    return frame.pixel(static_cast<int>(world.x), static_cast<int>(world.y));
}

TEST_F(MatchmakingTest, ADrawnPopupShowsTheClockDigitsAndTheRing) {
    PvP* popup = open();
    // At 60 frames a second this is 3900 frames, or 65 s.
    frames(65 * 60);
    std::string png = launched.writable() + "matchmaking.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    const Color3B digit{0xe0, 0xe0, 0xf0};
    const Color3B ring{0x60, 0x40, 0xa0};
    Sprite* seconds = popup->getDigit(3);
    const Size& size = seconds->getContentSize();
    // The samples are kept as bools so that drawing can be switched off again before the results
    // are checked.
    const bool digitDrawn = near(drawnAt(*frame, seconds, Point(2, size.height / 2)), digit);
    ProgressTimer* timer = popup->getRing();
    const Size& ringSize = timer->getContentSize();
    const bool ringDrawn =
        near(drawnAt(*frame, timer, Point(ringSize.width * 0.8f, ringSize.height * 0.15f)), ring);
    // Mirrors the sample above: same height, but at 0.2 of the width instead of 0.8.
    const bool leftUndrawn =
        !near(drawnAt(*frame, timer, Point(ringSize.width * 0.2f, ringSize.height * 0.15f)), ring);
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(digitDrawn);
    EXPECT_TRUE(ringDrawn);
    EXPECT_TRUE(leftUndrawn);
}

}  // namespace
