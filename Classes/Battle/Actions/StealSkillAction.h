#pragma once

#include "Battle/Actions/SkillAction.h"

// Lets the unit cast a random skill of the enemy master while the action holds.
class StealSkillAction : public SkillActionKind<StealSkillAction> {
public:
    static constexpr const char* s_name = "StealSkill";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
