// The shop drawn as the player sees it: tile 1's diamond price icon.
#include <gtest/gtest.h>

#include <filesystem>

#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopScene.h"
#include "ShopTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using ShopDrawnTest = ShopTest;

TEST_F(ShopDrawnTest, TheFirstTileShowsItsDiamondIcon) {
    openShop(rows(1));
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "shop.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    Sprite* icon = m_shop->getTile(1)->getPriceIcon();
    ASSERT_TRUE(icon->isVisible());
    // The picture is a flat (64, 192, 240) box under its name; its corners
    // are clear of the letters.
    const Size& size = icon->getContentSize();
    for (Point corner : {Point(3, 3), Point(size.width - 3, size.height - 3)}) {
        Point at = icon->convertToWorldSpace(corner);
        Color4B pixel = frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_EQ(pixel, (Color4B{64, 192, 240, 255})) << at.x << "," << at.y;
    }
    Point beside = icon->convertToWorldSpace(Point(-6, size.height / 2));
    Color4B outside = frame->pixel(static_cast<int>(beside.x), static_cast<int>(beside.y));
    EXPECT_FALSE(outside == (Color4B{64, 192, 240, 255})) << "the icon is 20 points wide";
    director->setDrawsFrames(false);
}

}  // namespace
