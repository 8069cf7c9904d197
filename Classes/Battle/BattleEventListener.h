#pragma once

#include <memory>

class EVF_BattleEvent;

// Receives the in-server events a battle posts (the battle server).
class BattleEventListener {
public:
    virtual ~BattleEventListener() = default;
    virtual void handleBattleEvent(const std::shared_ptr<EVF_BattleEvent>& event) = 0;
};
