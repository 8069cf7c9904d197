#pragma once

#include "Battle/Actions/SkillAction.h"

// Burns mana of every colour of the enemy master.
class ManaBurnAction : public SkillActionKind<ManaBurnAction> {
public:
    static constexpr const char* s_name = "ManaBurn";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_value = 0;
};
