#pragma once

#include "Battle/BattleCmd.h"

// A plain hit of a fixed amount on a role, as a command.
class AttackCmd : public BattleCmd {
public:
    std::string getType() const override { return "attack"; }
    int excute(Battle* battle, int targetKind, int target) override;

    int m_damage = 0;
    int m_attackerId = 0;
};
