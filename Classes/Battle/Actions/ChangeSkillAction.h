#pragma once

#include "Battle/Actions/SkillAction.h"

// Replaces every skill of the unit by one skill.
class ChangeSkillAction : public SkillActionKind<ChangeSkillAction> {
public:
    static constexpr const char* s_name = "ChangeSkill";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_skillId = 0;
};
