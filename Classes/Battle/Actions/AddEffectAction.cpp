/*
 * Finds the subject, dead units included, lets the ragion swap it for one of the masters, and adds
 * the effect to whichever unit results. With no such unit nothing happens.
 */
#include "Battle/Actions/AddEffectAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/XmlRead.h"

int AddEffectAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "effectId", m_effectId);
    xml::readInt(element, "ragion", m_ragion);
    return 1;
}

void AddEffectAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool) {
    Creature* subject = ActionTargets::subject(unit, ctx, targetId, true);
    Creature* recipient = ActionTargets::byRagion(unit, subject, m_ragion);
    if (recipient) recipient->addEffect(m_effectId, unit, nullptr);
}
