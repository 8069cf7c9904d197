#pragma once

#include "Battle/Actions/SkillAction.h"

// Heals the subject or a master by its maximum HP, AP and a fixed value.
class HealAction : public SkillActionKind<HealAction> {
public:
    static constexpr const char* s_name = "Heal";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_value = 0;
    double m_apRate = 0;
    double m_hpRate = 0;
    int m_ragion = 0;
};
