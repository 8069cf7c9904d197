/*
 * Leaves the cast to castAutomatically; only type 1 sets its last argument, and other types act
 * just as RadomCastSpell does.
 */
#include "Battle/Actions/ParticularCastSpellAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Model/XmlRead.h"

int ParticularCastSpellAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "type", m_type);
    return 1;
}

void ParticularCastSpellAction::exec(Creature* unit, SkillActionContex&, int targetType, int, bool) {
    ActionTargets::castAutomatically(unit, targetType, m_type == 1);
}
