#pragma once

#include "Battle/Actions/SkillAction.h"

// Removes one debuff from each creature of the unit's team.
class RemoveTeamOneDebuffAction : public SkillActionKind<RemoveTeamOneDebuffAction> {
public:
    static constexpr const char* s_name = "RemoveTeamOneDebuff";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
