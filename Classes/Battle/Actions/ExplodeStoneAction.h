#pragma once

#include "Battle/Actions/SkillAction.h"

// Sets off the target gem as a bomb; a hero that does so ends its move.
class ExplodeStoneAction : public SkillActionKind<ExplodeStoneAction> {
public:
    static constexpr const char* s_name = "ExplodeStone";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;
};
