#pragma once

#include "Battle/Actions/SkillAction.h"

// Hits every unit of the own side, the enemy side or both, with race filters for creatures.
class DamageAllAction : public SkillActionKind<DamageAllAction> {
public:
    static constexpr const char* s_name = "DamageAll";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_value = 0;
    int m_type = 0;
    double m_apRate = 0;
    double m_targetMaxhpRate = 0;
    int m_ragion = 3;
    int m_creatureOnly = 0;
    int m_raceOnly = 0;
    int m_raceExcept = 0;
};
