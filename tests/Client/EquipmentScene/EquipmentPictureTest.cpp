// A drawn frame of the equipment screen: a grade-3 piece's name in blue and
// the count of a short material in red.
#include <gtest/gtest.h>

#include <filesystem>

#include "Battle/Role.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "EquipmentTest.h"
#include "Model/Equipment.h"
#include "platform/draw/Canvas.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Whether any pixel inside the node's box on the screen is near the colour.
bool showsColour(Canvas& frame, Node* node, const Color3B& colour) {
    const Size& size = node->getContentSize();
    // The corners are taken in world coordinates and cut to whole pixels. The upper edges are left
    // out, so a node without a size has no pixels and gives false.
    const Point low = node->convertToWorldSpace(Point(0, 0));
    const Point high = node->convertToWorldSpace(Point(size.width, size.height));
    for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            Color4B pixel = frame.pixel(x, y);
            // Each channel may be off by up to 23, which lets blended edge pixels count. For pure
            // red that means red from 232 and green and blue up to 23.
            if (std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
                std::abs(pixel.b - colour.b) < 24)
                return true;
        }
    }
    return false;
}

}  // namespace

TEST_F(EquipmentTest, ADrawnFrameShowsTheGradeThreeNameBlueAndTheShortCountRed) {
    piece(1).smithing(&hero(), 3);
    // One crystal where grade 4 takes five, so the first tile's count is short.
    setBag({{6, 1}});
    EquipmentScene* screen = showEquipment();
    std::string png = launched.writable() + "equipment.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    // Drawing is switched on just for this frame, whose pixels are read below.
    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    // The results are kept in variables so that drawing is off again before they are judged.
    const bool blueName = showsColour(*frame, screen->getCaption("name"), Color3B{28, 134, 238});
    const bool redCount = showsColour(*frame, screen->getSmithingTile(0)->getNum(), Color3B{255, 0, 0});
    // The counter-check: red must belong to the count and not show in the name as well.
    const bool redName = showsColour(*frame, screen->getCaption("name"), Color3B{255, 0, 0});
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(blueName);
    EXPECT_TRUE(redCount) << "one crystal of five";
    EXPECT_FALSE(redName);
}
