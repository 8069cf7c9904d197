#pragma once

#include "Battle/Actions/SkillAction.h"

// Heals the own master and every living creature of the own team.
class TeamHealAction : public SkillActionKind<TeamHealAction> {
public:
    static constexpr const char* s_name = "TeamHeal";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_value = 0;
    double m_apRate = 0;
    double m_targetHpRate = 0;
};
