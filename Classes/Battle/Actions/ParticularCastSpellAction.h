#pragma once

#include "Battle/Actions/SkillAction.h"

// As RadomCastSpell; with type 1 a creature target is the weakest one.
class ParticularCastSpellAction : public SkillActionKind<ParticularCastSpellAction> {
public:
    static constexpr const char* s_name = "ParticularCastSpell";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_type = 0;
};
