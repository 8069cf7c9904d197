#pragma once

#include "Battle/Actions/SkillAction.h"

// The unit hurts its own master by a share of its attack.
class DamageMasterAction : public SkillActionKind<DamageMasterAction> {
public:
    static constexpr const char* s_name = "DamageMaster";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    double m_ad = 0;
};
