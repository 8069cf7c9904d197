#pragma once

#include <map>

#include "Battle/Actions/EffectDisplayAction.h"
#include "Battle/Creature.h"

// What AddAttackEffect and AddKillEffect share: a chance of an effect added
// to one of the unit's own effect tables, taken back when undone.
class EffectChanceAction : public EffectDisplayAction {
public:
    void exec(Creature* unit, SkillActionContex& ctx, int targetType, int targetId, bool undo) override;
    int import(const TiXmlElement* element) override;

    int m_activeRate = 100;
    int m_creatureOnly = 0;
    int m_ragion = 0;

protected:
    virtual std::map<int, Creature::EffectChance>& table(Creature& unit) const = 0;
};
