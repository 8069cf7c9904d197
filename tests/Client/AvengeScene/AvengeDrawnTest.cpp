// A drawn frame of the records screen: the informs' red dot on its tab and
// the first row's win mark.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "AvengeTest.h"
#include "Client/AvengeScene/AvengeItem.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

bool near(const Color4B& pixel, const Color3B& colour) {
    return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
           std::abs(pixel.b - colour.b) < 24;
}

// Whether a pixel within the radius of the point is near the colour (the
// placeholder pictures carry their name in white across the middle).
bool showsAround(Canvas& frame, const Point& at, int radius, const Color3B& colour) {
    for (int dx = -radius; dx <= radius; ++dx) {
        for (int dy = -radius; dy <= radius; ++dy) {
            if (near(frame.pixel(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy), colour)) return true;
        }
    }
    return false;
}

class AvengeDrawnTest : public AvengeTest {};

TEST_F(AvengeDrawnTest, TheDotIsRedOnTheInformsTabAndTheFirstRowShowsItsWin) {
    Avenge* records = openRecords();
    ASSERT_TRUE(records);
    std::string png = m_launched->writable() + "avenge.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    const Point dot = records->getInformsButton()->convertToWorldSpace(Point(80, 20));
    AvengeItem* first = recordRows().at(0);
    const Point mark = first->getState()->convertToWorldSpace(Point(6, 40));
    const bool redDot = showsAround(*frame, dot, 4, Color3B{0xe0, 0x10, 0x10});
    const bool winMark = showsAround(*frame, mark, 2, Color3B{0xe8, 0xc0, 0x20});
    const bool lossMark = showsAround(*frame, mark, 2, Color3B{0x60, 0x70, 0x80});
    const bool redOnRecordsTab =
        showsAround(*frame, records->getRecordsButton()->convertToWorldSpace(Point(80, 20)), 4,
                    Color3B{0xe0, 0x10, 0x10});
    Director::getInstance()->setDrawsFrames(false);
    EXPECT_TRUE(redDot);
    EXPECT_FALSE(redOnRecordsTab);
    EXPECT_TRUE(winMark);
    EXPECT_FALSE(lossMark);
}

}  // namespace
