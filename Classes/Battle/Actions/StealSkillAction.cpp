/*
 * Stores the id of a random skill of the enemy master on the unit, or clears it on undo, and then
 * posts the property change.
 */
#include "Battle/Actions/StealSkillAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"

int StealSkillAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void StealSkillAction::exec(Creature* unit, SkillActionContex&, int, int, bool undo) {
    if (!unit) return;
    if (undo) {
        // Whatever the enemy master holds by now, the steal ends with its effect.
        unit->m_skillSteal = 0;
    } else {
        auto master = ActionTargets::enemyMaster(unit);
        auto stolen = master ? master->getSkillRand() : nullptr;
        // No master or no skill leaves an earlier stolen id untouched and posts nothing.
        if (!stolen) return;
        unit->m_skillSteal = stolen->m_id;
    }
    ActionTargets::postPropertyChange(unit, "m_skillSteal");
}
