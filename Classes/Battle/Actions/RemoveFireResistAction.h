#pragma once

#include "Battle/Actions/SkillAction.h"

// Removes the fire-resistance notices (effects 13 and 26) from the unit.
class RemoveFireResistAction : public SkillActionKind<RemoveFireResistAction> {
public:
    static constexpr const char* s_name = "RemoveFireResist";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
