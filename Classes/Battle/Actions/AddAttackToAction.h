#pragma once

#include "Battle/Actions/SkillAction.h"

// Raises the subject's attack up to a target value, and takes the raise back when undone.
class AddAttackToAction : public SkillActionKind<AddAttackToAction> {
public:
    static constexpr const char* s_name = "AddAttackTo";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    bool keepsState() const override { return true; }

    int m_value = 0;
    double m_apRate = 0;
    double m_maxHpRate = 0;
    int m_lastAdded = 0;
};
