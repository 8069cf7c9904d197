// A drawn frame of the gem tab: the socketed gem's icon in socket 1 and
// the lock on socket 6, which glory 300 leaves closed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Client/EquipmentScene/EquipmentGems.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "GemTabTest.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

const Color3B kLockColour{0xc0, 0xa0, 0x40};

bool near(const Color4B& pixel, const Color3B& colour) {
    return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
           std::abs(pixel.b - colour.b) < 24;
}

// A pixel above the centre of the node, clear of the name a placeholder
// picture carries across its middle.
Color4B pictureOf(Canvas& frame, Node* node) {
    const Point at = node->convertToWorldSpace(
        Point(node->getContentSize().width / 2, node->getContentSize().height / 2 + 12));
    return frame.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
}

}  // namespace

using GemTabPictureTest = GemTabTest;

TEST_F(GemTabPictureTest, ADrawnFrameShowsTheGemInSocketOneAndTheLockOnSocketSix) {
    socketGem(1, 1, 1001, "g1", {{1, 4}});
    EquipmentScene* screen = showGemTab();
    std::string png = launched.writable() + "gemtab.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    const Color4B gem = pictureOf(*frame, screen->getSocket(1));
    const Color4B empty = pictureOf(*frame, screen->getSocket(3));
    const Color4B locked = pictureOf(*frame, screen->getSocket(6));
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(near(locked, kLockColour));
    EXPECT_FALSE(near(gem, kLockColour));
    EXPECT_FALSE(gem.r == empty.r && gem.g == empty.g && gem.b == empty.b) << "the icon covers the socket";
}
