#pragma once

#include "Battle/Actions/SkillAction.h"

// Deals damage scaled from AP, the subject's attack, a fixed value and the caster's mana to the subject or a
// master.
class DamageAction : public SkillActionKind<DamageAction> {
public:
    static constexpr const char* s_name = "Damage";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_value = 0;
    int m_type = 0;
    double m_apRate = 0;
    double m_manaRate = 0;
    double m_tAdRate = 0;
    int m_ragion = 0;
};
