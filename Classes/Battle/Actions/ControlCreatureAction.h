#pragma once

#include "Battle/Actions/SkillAction.h"

// The hero takes over an enemy creature, paying its HP as death damage.
class ControlCreatureAction : public SkillActionKind<ControlCreatureAction> {
public:
    static constexpr const char* s_name = "ControlCreature";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
