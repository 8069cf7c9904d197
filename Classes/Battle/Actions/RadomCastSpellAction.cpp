/*
 * Leaves the choice of skill and target to castAutomatically, with its last argument off.
 */
#include "Battle/Actions/RadomCastSpellAction.h"

#include "Battle/Actions/ActionTargets.h"

int RadomCastSpellAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void RadomCastSpellAction::exec(Creature* unit, SkillActionContex&, int targetType, int, bool) {
    ActionTargets::castAutomatically(unit, targetType, false);
}
