#pragma once

#include "Client/ActivityScene/GameActivity.h"

// Live-duel wins counted towards 20; a tap opens the matchmaking.
class PvPActivity : public GameActivity {
public:
    static constexpr const char* kName = "PVPActivity";
    static constexpr int kLastMilestone = 20;

    std::string getName() const override { return kName; }
    void fillData(const TiXmlElement* element) override;
    std::string getContext() const override;
    void doActive(engine::Node* node) override;
    bool isDone() const override { return m_win >= kLastMilestone; }
    // The next milestone of the wins: 1, 3, 10, 20.
    static int nextMilestone(int wins);

    int m_win = 0;
};
