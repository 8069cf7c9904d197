// The quest screen drawn as the player sees it: a finished quest's mark and
// a glowing chest.
#include <gtest/gtest.h>

#include <filesystem>

#include "Client/GameAnimationManager.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "TaskTest.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

using namespace engine;

namespace {

using TaskDrawnTest = TaskTest;

TEST_F(TaskDrawnTest, TheDoneMarkAndTheReachedChestAreDrawn) {
    writeQuests(R"(<quest id="1" name="Done" difficulty="4"/>)");
    openTasks(userQuest(quest(1, true), "", 40, 0));
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "tasks.png";
    ASSERT_TRUE(director->snapshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // The mark is a flat (48, 192, 64) box under its name; its corner is
    // clear of the letters.
    Node* mark = rows()[0]->getDoneMark();
    ASSERT_TRUE(mark->isVisible());
    Point corner = mark->convertToWorldSpace(Point(3, 3));
    EXPECT_EQ(frame->pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)),
              (Color4B{48, 192, 64, 255}));
    ASSERT_TRUE(m_tasks->getChest(1)->getChildByTag(GameAnimationManager::kLightTag));
    EXPECT_FALSE(m_tasks->getChest(2)->getChildByTag(GameAnimationManager::kLightTag));
    director->setDrawsFrames(false);
}

}  // namespace
