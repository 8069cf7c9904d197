#pragma once

#include "Battle/Actions/EffectDisplayAction.h"

// Gives a status effect to the subject or a master, the unit being the caster.
class AddEffectAction : public SkillActionKind<AddEffectAction, EffectDisplayAction> {
public:
    static constexpr const char* s_name = "AddEffect";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_ragion = 0;
};
