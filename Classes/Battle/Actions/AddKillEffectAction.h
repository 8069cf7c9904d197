#pragma once

#include "Battle/Actions/EffectChanceAction.h"

// A chance that the unit's blow gives an effect when it kills.
class AddKillEffectAction : public SkillActionKind<AddKillEffectAction, EffectChanceAction> {
public:
    static constexpr const char* s_name = "AddKillEffect";

    AddKillEffectAction() { m_ragion = 1; }

protected:
    std::map<int, Creature::EffectChance>& table(Creature& unit) const override { return unit.m_killEffects; }
};
