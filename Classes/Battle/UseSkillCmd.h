#pragma once

#include "Battle/BattleCmd.h"

// A role's skill cast waiting for the target its controller picks.
class UseSkillCmd : public BattleCmd {
public:
    UseSkillCmd() = default;
    UseSkillCmd(int skillId, int roleId) : m_skillId(skillId), m_roleId(roleId) {}

    std::string getType() const override { return "skill"; }
    int excute(Battle* battle, int targetKind, int target) override;

    int m_skillId = 0;
    int m_roleId = 0;
};
