// The hub drawn as the player sees it, with a red dot and the daily icons.
#include <gtest/gtest.h>

#include <filesystem>

#include "Battle/Role.h"
#include "Client/CommonUI/Tutorial.h"
#include "HubTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using HubDrawnTest = HubTest;

// The red-dot picture is (224, 16, 16) under its white name.
bool reddish(const Color4B& c) {
    return c.r > 200 && c.g < 130 && c.b < 130;
}

TEST_F(HubDrawnTest, TheDrawnHubShowsTheSkillDotAndTheDailyIcons) {
    Tutorial::setTutorialStep(91, true);
    m_role->m_skillPoint = 7;
    answer("getUserDayly", "getUserDayly.xml", "DaylyTaskService.asmx");
    logic()->updateDayly();
    frames(1);
    showHub();
    answerPolls();
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "hub.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);

    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    ControlButton* skill = m_hub->getButton("btnSkillView");
    Point dot = skill->convertToWorldSpace(Point(60, 50));
    for (int dy : {-8, 0, 8}) {
        Color4B at = frame->pixel(static_cast<int>(dot.x), static_cast<int>(dot.y) + dy);
        EXPECT_TRUE(reddish(at)) << "the dot at " << dy << ": " << int(at.r) << "," << int(at.g) << ","
                                 << int(at.b);
    }
    Color4B beside = frame->pixel(static_cast<int>(dot.x) + 20, static_cast<int>(dot.y));
    EXPECT_FALSE(reddish(beside)) << "the dot is 24 points wide";

    // The first daily icon (the sign-in, of the canned daily answer) off its
    // name's letters.
    for (Point at : {Point(850, 620), Point(872, 600)}) {
        Color4B icon = frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_EQ(icon, (Color4B{42, 111, 140, 255})) << at.x << "," << at.y;
    }
    director->setDrawsFrames(false);
}

}  // namespace
