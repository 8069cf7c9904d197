#pragma once

#include <string>
#include <vector>

#include "Client/MainScene/HubTest.h"

class TaskItem;
class TaskScene;

// The quest screen as a player meets it: the hub's launched application
// (user 10001 on "hub.test", a level-20 hero of class 1 with an empty bag),
// the quest table of the test, the screen read from its layout and shown
// with its quest load answered, taps at the laid-out rows, chests and
// buttons, stepped frames.
class TaskTest : public HubTest {
protected:
    void SetUp() override;

    // The quest table replaced by these "quest" elements.
    static void writeQuests(const std::string& quests);
    // A quest of the answer: done or not.
    static std::string quest(int id, bool done);
    // The "getUserQuest" answer holding these documents' parts.
    static std::string userQuest(const std::string& quests, const std::string& sceneQuests = "",
                                 int score = -1, int claimed = -1);
    static std::string escaped(const std::string& document);

    // The screen shown with this quest load.
    TaskScene* openTasks(const std::string& answer);
    // The rows of the list, top to bottom.
    std::vector<TaskItem*> rows() const;
    std::vector<int> rowIds() const;

    TaskScene* m_tasks = nullptr;
};
