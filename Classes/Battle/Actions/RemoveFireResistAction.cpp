/*
 * Removes effects by testing their ids in a predicate, so a unit with neither effect loses
 * nothing.
 */
#include "Battle/Actions/RemoveFireResistAction.h"

#include "Battle/Creature.h"
#include "Battle/SkillEffect.h"

int RemoveFireResistAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void RemoveFireResistAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (unit)
        unit->removeEffectsWhere(
            [](const SkillEffect& effect) { return effect.m_id == 13 || effect.m_id == 26; });
}
