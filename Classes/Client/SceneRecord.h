#pragma once

#include <map>
#include <memory>

#include "Model/StepEvent.h"

class TiXmlElement;

// The player's campaign progress as the game server last reported it: the
// map and step reached, the highest level cleared per difficulty, each
// level's evaluation, plays and resets, the scenes' star boxes and the
// event of the current step.
class SceneRecord {
public:
    // The states of a scene's three star boxes.
    struct StarReward {
        int m_boxState1 = 0;
        int m_boxState2 = 0;
        int m_boxState3 = 0;
    };

    // From the "Table" of the scene record answer. The progress columns
    // are replaced (a missing one reads 0); evaluations, plays and resets
    // are updated level by level and star boxes scene by scene, so levels
    // and scenes the answer leaves out keep theirs. A nested document that
    // does not parse counts as absent.
    void update(const TiXmlElement* table);

    // The highest cleared level id of difficulty 1 (normal), 2 (hard) or
    // 3 (elite); 0 for any other.
    int getFinished(int difficulty) const;

    int m_mapId = 0;
    int m_step = 0;
    bool m_isStepClear = false;
    int m_normalFinished = 0;
    int m_hardFinished = 0;
    int m_totalStep = 0;
    int m_elitFinished = 0;
    // The level part (0 to 10) of the current difficulty's last cleared
    // level, as the level selection last worked it out.
    int m_clearedLevel = 0;
    std::map<int, int> m_evaluate;
    std::map<int, int> m_count;
    std::map<int, int> m_reset;
    std::map<int, std::shared_ptr<StarReward>> m_starReward;
    StepEvent m_stepEvent;

private:
    void readEvaluations(const TiXmlElement* table);
    void readStarRewards(const TiXmlElement* table);
    void readStepEvent(const TiXmlElement* table);
};
