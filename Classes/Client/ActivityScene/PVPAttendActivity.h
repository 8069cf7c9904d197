#pragma once

#include "Client/ActivityScene/GameActivity.h"

// An announcement of live-duel hours; a tap opens the matchmaking.
class PVPAttendActivity : public GameActivity {
public:
    static constexpr const char* kName = "PVPAttendActivity";

    std::string getName() const override { return kName; }
    std::string getContext() const override { return ""; }
    void doActive(engine::Node* node) override;
    bool isDone() const override { return false; }
};
