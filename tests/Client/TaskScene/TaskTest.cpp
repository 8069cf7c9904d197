/*
 * Writes quest templates into the resource cache, builds the server's quest answer as text and
 * opens the quest screen on it. A test first writes its templates, then puts an answer together
 * from quest and userQuest and hands it to openTasks. That sets m_tasks, which rows and rowIds
 * read, so both describe the screen opened last.
 */
#include "TaskTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Battle/Role.h"
#include "Client/TaskScene/TaskItem.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/TaskScene/TaskView.h"
#include "Model/GameRes.h"
#include "Model/Task.h"

using namespace engine;

void TaskTest::SetUp() {
    HubTest::SetUp();
    // Rewards bound to another class are left out of the rows, so the tests need a fixed one.
    m_role->m_party = 1;
}

void TaskTest::writeQuests(const std::string& quests) {
    std::filesystem::create_directories(GameRes::cachePath(""));
    // The temporary stream closes its file at the end of this statement, before loadRes reads it.
    std::ofstream(GameRes::cachePath("quest.xml")) << "<quests>" << quests << "</quests>";
    GameRes::loadRes(true);
}

std::string TaskTest::quest(int id, bool done) {
    return "<Quest m_id=\"" + std::to_string(id) + "\"><tasks><t m_isDone=\"" + (done ? "True" : "False") +
           "\"/></tasks></Quest>";
}

std::string TaskTest::escaped(const std::string& document) {
    std::string text;
    // Going character by character keeps the ampersands it adds from being escaped again.
    for (char c : document) {
        if (c == '<') {
            text += "&lt;";
        } else if (c == '>') {
            text += "&gt;";
        } else if (c == '&') {
            text += "&amp;";
        } else {
            text += c;
        }
    }
    return text;
}

std::string TaskTest::userQuest(const std::string& quests, const std::string& sceneQuests, int score,
                                int claimed) {
    // The inner document is built as plain markup and escaped once as a whole, because the service
    // sends it as text inside a string element. A negative score or claimed number leaves its
    // element out.
    std::string inner = "<UserQuest><Quests>" + quests + "</Quests>";
    if (!sceneQuests.empty()) inner += "<SeverSceneQuest>" + sceneQuests + "</SeverSceneQuest>";
    if (score >= 0) inner += "<QuestScore questScore=\"" + std::to_string(score) + "\"/>";
    if (claimed >= 0) inner += "<QuestScoreReward questScoreReward=\"" + std::to_string(claimed) + "\"/>";
    return "<string>" + escaped(inner + "</UserQuest>") + "</string>";
}

TaskScene* TaskTest::openTasks(const std::string& answerBody) {
    // The answer must be set before the screen loads and asks for it. The frame at the end
    // delivers it.
    m_backend->setAnswer(url("getUserQuest"), answerBody);
    m_tasks = TaskScene::Load();
    EXPECT_TRUE(m_tasks);
    showScreen(m_tasks);
    frames(1);
    return m_tasks;
}

std::vector<TaskItem*> TaskTest::rows() const {
    std::vector<TaskItem*> found;
    if (!m_tasks || !m_tasks->getList()) return found;
    for (const auto& row : m_tasks->getList()->getRows()) found.push_back(row.get());
    // Sorted by height, highest first, so the tests see the rows as the player does and not in the
    // order the list stores them. The list keeps ownership.
    std::sort(found.begin(), found.end(),
              [](TaskItem* a, TaskItem* b) { return a->getPositionY() > b->getPositionY(); });
    return found;
}

std::vector<int> TaskTest::rowIds() const {
    std::vector<int> ids;
    for (TaskItem* row : rows()) ids.push_back(row->getTask()->m_id);
    return ids;
}
