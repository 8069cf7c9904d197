#pragma once

#include <memory>
#include <string>

class Creature;
class SkillActionContex;
class SkillEffect;

// The display rows of an action that gives an effect: the effect's Active
// actions first, then its per-round ones.
class EffectRows {
public:
    explicit EffectRows(int effectId);

    int count() const;
    std::string desc(int row) const;
    int value(Creature* unit, SkillActionContex& ctx, int row) const;

private:
    std::shared_ptr<SkillEffect> m_effect;
};
