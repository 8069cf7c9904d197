#pragma once

#include "Battle/Actions/SkillAction.h"

// The hero summons a creature into the slot chosen for the cast.
class SommonAction : public SkillActionKind<SommonAction> {
public:
    static constexpr const char* s_name = "Sommon";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
    std::string getSkillEffDesc(int row) override;
    int getSkillEffValue(Creature* unit, SkillActionContex& ctx, int row) override;
    int getRowCount() override { return 2; }

    int m_type = 0;
};
