#pragma once

#include "Battle/Actions/SkillAction.h"

// Turns the target gem into the first wildcard type.
class ToCommonStoneAction : public SkillActionKind<ToCommonStoneAction> {
public:
    static constexpr const char* s_name = "ToCommonStone";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
