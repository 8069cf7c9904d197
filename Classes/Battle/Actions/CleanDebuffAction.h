/*
 * Declares an action kind with no fields of its own: import has nothing to store, and exec needs
 * only the unit.
 */
#pragma once

#include "Battle/Actions/SkillAction.h"

// Removes every debuff the unit holds.
class CleanDebuffAction : public SkillActionKind<CleanDebuffAction> {
public:
    static constexpr const char* s_name = "CleanDebuff";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
