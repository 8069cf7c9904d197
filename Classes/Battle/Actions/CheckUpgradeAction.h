#pragma once

#include "Battle/Actions/SkillAction.h"

// A creature that has gathered enough upgrade points is replaced by its upgraded form.
class CheckUpgradeAction : public SkillActionKind<CheckUpgradeAction> {
public:
    static constexpr const char* s_name = "CheckUpgrade";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_creatureId = 0;
};
