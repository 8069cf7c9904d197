#pragma once

#include "Battle/Actions/EffectChanceAction.h"

// A chance that the unit's blow gives an effect when it attacks.
class AddAttackEffectAction : public SkillActionKind<AddAttackEffectAction, EffectChanceAction> {
public:
    static constexpr const char* s_name = "AddAttackEffect";

    AddAttackEffectAction() { m_ragion = 2; }

protected:
    std::map<int, Creature::EffectChance>& table(Creature& unit) const override {
        return unit.m_attackEffects;
    }
};
