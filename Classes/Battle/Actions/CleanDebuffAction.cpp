/*
 * Hands removeEffectsWhere a test for debuffs, so effects that are not debuffs stay; a null unit
 * is ignored.
 */
#include "Battle/Actions/CleanDebuffAction.h"

#include "Battle/Creature.h"
#include "Battle/SkillEffect.h"

int CleanDebuffAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void CleanDebuffAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (unit) unit->removeEffectsWhere([](const SkillEffect& effect) { return effect.isDebuff(); });
}
