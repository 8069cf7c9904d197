// A drawn frame of the ranking screen: the first rank's badge and the
// player's own highlighted row where the list puts them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Client/PvPScene/PvPRankingItem.h"
#include "Client/PvPScene/PvPScene.h"
#include "PvPTest.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

bool near(const Color4B& pixel, const Color3B& colour) {
    return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
           std::abs(pixel.b - colour.b) < 24;
}

// The pixel at a point of the node's own space, as drawn on the screen.
Color4B drawnAt(Canvas& frame, Node* node, const Point& at) {
    Point world = node->convertToWorldSpace(at);
    return frame.pixel(static_cast<int>(world.x), static_cast<int>(world.y));
}

TEST_F(PvPTest, ADrawnRankingShowsTheFirstBadgeAndTheOwnRowHighlighted) {
    PvPScene* screen = open();
    std::vector<PvPRankingItem*> shown = rows(screen);
    ASSERT_EQ(shown.size(), 8u);
    std::string png = launched.writable() + "pvp-ranking.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    const Color3B gold{0xf0, 0xc0, 0x20};
    const Color3B highlight{0xc8, 0x9a, 0x30};
    const Color3B plain{0x3a, 0x34, 0x50};
    Sprite* badge = shown[0]->getBadge();
    const Size& badgeSize = badge->getContentSize();
    const bool badgeGold = near(drawnAt(*frame, badge, Point(badgeSize.width / 2, 6)), gold);
    // The own row (rank 4) and the row above it, between the medal and the
    // challenge button.
    const bool ownHighlighted = near(drawnAt(*frame, shown[3], Point(145, -35)), highlight);
    const bool otherPlain = near(drawnAt(*frame, shown[2], Point(145, -35)), plain);
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(badgeGold);
    EXPECT_TRUE(ownHighlighted);
    EXPECT_TRUE(otherPlain);
}

}  // namespace
