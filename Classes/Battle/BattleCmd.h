#pragma once

#include <string>

class Battle;

// A battle command waiting for its target. A battle holds at most one.
class BattleCmd {
public:
    virtual ~BattleCmd() = default;
    virtual std::string getType() const = 0;
    // 1 when done, 0 when the command could not run.
    virtual int excute(Battle* battle, int targetKind, int target) = 0;
};
