#pragma once

#include "Battle/Actions/SkillAction.h"

class Role;

// The hero attacks with its own and its creatures' attack combined.
class GroupAttackAction : public SkillActionKind<GroupAttackAction> {
public:
    static constexpr const char* s_name = "GroupAttack";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_damage = 0;
    double m_creatureAD = 0;
    double m_heroAttack = 0;

private:
    // The hero's part plus each creature's part of the team.
    int total(const Role& role, bool livingOnly) const;
};
