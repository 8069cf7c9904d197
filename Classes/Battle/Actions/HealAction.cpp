/*
 * Heals by a share of maximum HP, an AP part and a fixed value, multiplied by the stacks. The
 * subject's maximum HP sets the amount while m_ragion picks who receives it, so the two can be
 * different units.
 */
#include "Battle/Actions/HealAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int HealAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "hpRate", m_hpRate);
    xml::readInt(element, "ragion", m_ragion);
    return 1;
}

void HealAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool) {
    Creature* subject = ActionTargets::subject(unit, ctx, targetId, true);
    Creature* recipient = ActionTargets::byRagion(unit, subject, m_ragion);
    if (!unit || !subject || !recipient) return;
    // Maximum HP 105 at 0.1, AP 15 at 0.5, value 3 and 2 stacks give (10 + 7 + 3) * 2 = 40.
    int amount = (truncated(subject->getMaxHp() * m_hpRate) + truncated(ctx.getAp() * m_apRate) + m_value) *
                 ActionTargets::stacks(ctx);
    recipient->heal(amount, unit->m_objectId, ctx.kind, ctx.getSkillIndex());
}

std::string HealAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage("SkillEffHeal");
}

int HealAction::getSkillEffValue(Creature*, SkillActionContex& ctx, int) {
    // Leaves out the HP share, which needs a subject.
    return ActionTargets::stacks(ctx) * (truncated(ctx.getAp() * m_apRate) + m_value);
}
