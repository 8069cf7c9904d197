// The skill screen drawn as the player sees it while a level is pending:
// the required level of a tier the pending level reaches in green, the next
// one still out of reach in red.
#include <gtest/gtest.h>

#include <filesystem>

#include "SkillSceneTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using SkillDrawnTest = SkillSceneTest;

// How many pixels of the label's box are drawn in about that colour.
int inkOf(Canvas& frame, Node* label, bool (*matches)(const Color4B&)) {
    Rect box = label->getBoundingBox();
    Point origin = label->getParent()->convertToWorldSpace(box.origin);
    int count = 0;
    for (int x = static_cast<int>(origin.x); x < static_cast<int>(origin.x + box.size.width); ++x) {
        for (int y = static_cast<int>(origin.y); y < static_cast<int>(origin.y + box.size.height); ++y) {
            if (matches(frame.pixel(x, y))) ++count;
        }
    }
    return count;
}

bool red(const Color4B& c) {
    return c.r > 180 && c.g < 70 && c.b < 70;
}

bool green(const Color4B& c) {
    return c.g > 180 && c.r < 70 && c.b < 70;
}

TEST_F(SkillDrawnTest, APendingLevelDrawsTheTierItReachesGreenAndTheNextRed) {
    open();
    tapButton("btnAdd");
    ASSERT_EQ(m_skills->getMagicValue(0), 10);

    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "skill.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    Node* reached = m_skills->getTierNeed(3);
    Node* unreached = m_skills->getTierNeed(4);
    EXPECT_GT(inkOf(*frame, reached, green), 10) << "tier 3 needs 10, reached by the pending level";
    EXPECT_EQ(inkOf(*frame, reached, red), 0);
    EXPECT_GT(inkOf(*frame, unreached, red), 10) << "tier 4 needs 15";
    EXPECT_EQ(inkOf(*frame, unreached, green), 0);
    EXPECT_EQ(inkOf(*frame, m_skills->getTierNeed(2), red), 0) << "tier 2 is learnt";
    director->setDrawsFrames(false);
}

}  // namespace
