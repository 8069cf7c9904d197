#pragma once

#include "Client/ActivityScene/GameActivity.h"

// An announcement of PvE hours; a tap does nothing.
class PvEActivity : public GameActivity {
public:
    static constexpr const char* kName = "PVEActivity";

    std::string getName() const override { return kName; }
    std::string getContext() const override;
    void doActive(engine::Node*) override {}
    bool isDone() const override { return false; }
};
