/*
 * Works out how far the subject's attack lies below a target value and adds just that difference
 * to m_attackAdd. The amount is remembered in m_lastAdded, which a later undo on the same object
 * subtracts again.
 */
#include "Battle/Actions/AddAttackToAction.h"

#include <string>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/Arithmetic.h"
#include "Model/XmlRead.h"

int AddAttackToAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "maxHpRate", m_maxHpRate);
    return 1;
}

void AddAttackToAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool undo) {
    Creature* subject = ActionTargets::subject(unit, ctx, targetId, false);
    if (!subject) return;
    int base = m_apRate > 0 ? truncated(ctx.getAp() * m_apRate) : 0;
    int amount = 0;
    if (undo) {
        amount = -m_lastAdded;
        m_lastAdded = 0;
    } else {
        // With AP 10, apRate 0.5, value 20, no HP rate and a present damage of 18, the raise is 5
        // + 20 - 18 = 7. A subject already at 25 or more is left alone.
        amount = truncated(static_cast<double>(base + m_value) + subject->getMaxHp() * m_maxHpRate -
                           subject->getDamage(0, 1.0f));
        if (amount <= 0) return;
        m_lastAdded = amount;
    }
    subject->addProperty("m_attackAdd", std::to_string(amount));
    ActionTargets::postPropertyChange(subject, "m_attackAdd");
}
