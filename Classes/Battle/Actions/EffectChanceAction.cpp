/*
 * Keeps one summed chance per effect id in the table that the subclass picks through table(). exec
 * adds m_activeRate and its undo subtracts it.
 */
#include "Battle/Actions/EffectChanceAction.h"

#include "Model/XmlRead.h"

int EffectChanceAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "effectId", m_effectId);
    xml::readInt(element, "activeRate", m_activeRate);
    xml::readInt(element, "creatureOnly", m_creatureOnly);
    xml::readInt(element, "m_ragion", m_ragion);
    return 1;
}

void EffectChanceAction::exec(Creature* unit, SkillActionContex&, int, int, bool undo) {
    if (!unit) return;
    auto& entries = table(*unit);
    if (!undo) {
        auto& entry = entries[m_effectId];
        // Rates add up, while the two flags take the latest action's values: two actions of 30
        // give 60, and undoing one leaves 30.
        entry.rate += m_activeRate;
        entry.creatureOnly = m_creatureOnly > 0;
        entry.ragion = m_ragion;
        return;
    }
    auto it = entries.find(m_effectId);
    if (it == entries.end()) return;
    it->second.rate -= m_activeRate;
    if (it->second.rate < 1) entries.erase(it);
}
