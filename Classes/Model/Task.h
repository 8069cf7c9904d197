#pragma once

#include <memory>
#include <string>
#include <vector>

class Reward;
class SubTask;
class TiXmlElement;

// One quest: its definition from the quest table, its progress from the game
// server. Done when every condition is.
class Task {
public:
    // 0 for a null element, else 1.
    int import(const TiXmlElement* definition);
    int fillData(const TiXmlElement* progress);
    bool isDone();

    // The condition kind the server's entries fill for a quest.
    static int serverKind(int questId, int special);

    int m_id = 0;
    short m_showType = 0;
    short m_difficulty = 0;
    short m_openScnen = 0;
    short m_openLevel = 0;
    int m_repeat = 0;
    int m_activeTask = 0;
    std::string m_name;
    std::vector<std::shared_ptr<Reward>> m_rewards;
    std::vector<std::shared_ptr<SubTask>> m_subtasks;
};
