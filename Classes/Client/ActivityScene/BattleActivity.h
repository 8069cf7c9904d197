#pragma once

#include "Client/ActivityScene/GameActivity.h"

// Activity battles at three difficulties, on the map 100000 + id x 100 +
// difficulty, "times" wins a day; each win is reported to the game server.
class BattleActivity : public GameActivity {
public:
    static constexpr const char* kName = "BattleActivity";
    static constexpr int kMapBase = 100000;
    static constexpr int kDifficulties = 3;

    std::string getName() const override { return kName; }
    void fillData(const TiXmlElement* element) override;
    std::string getContext() const override;
    // The difficulty popup on the running scene.
    void doActive(engine::Node* node) override;
    bool isDone() const override { return m_isDone >= m_times; }
    // A win on one of this activity's maps reports it ("doActivity").
    void winBattle(int mapId) override;
    // The map of this activity at the difficulty.
    int mapIdOf(int difficulty) const;

    int m_isDone = 0;
};
