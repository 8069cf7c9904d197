#pragma once

#include "Battle/Actions/SkillAction.h"

// The unit hurts the enemy master by a share of its attack. Not registered: no data can make it.
class DamageEnemyRoleAction : public SkillActionKind<DamageEnemyRoleAction> {
public:
    static constexpr const char* s_name = "DamageEnemyRole";

    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    double m_ad = 0;
};
