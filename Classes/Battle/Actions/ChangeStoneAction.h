#pragma once

#include "Battle/Actions/SkillAction.h"

// Changes random gems of the battle board to one type; the board resolves
// the change.
class ChangeStoneAction : public SkillActionKind<ChangeStoneAction> {
public:
    static constexpr const char* s_name = "ChangeStone";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_type = 0;
    int m_num = 0;
};
