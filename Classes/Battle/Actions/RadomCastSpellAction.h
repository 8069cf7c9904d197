#pragma once

#include "Battle/Actions/SkillAction.h"

// Casts the unit's costliest castable skill at a fitting target.
class RadomCastSpellAction : public SkillActionKind<RadomCastSpellAction> {
public:
    static constexpr const char* s_name = "RadomCastSpell";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
