#pragma once

#include "Battle/Actions/SkillAction.h"

// The hero attacks with added power at a percent of its attack.
class AttackAction : public SkillActionKind<AttackAction> {
public:
    static constexpr const char* s_name = "Attack";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;

    int m_addPower = 0;
    int m_fAD = 100;
};
