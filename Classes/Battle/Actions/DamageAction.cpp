/*
 * Builds one hit from AP, the subject's attack, a fixed value and the caster's mana, then
 * multiplies it by the context's stacks. In exec the target id gives the subject, and m_ragion
 * then decides who takes the hit. getSkillEffValue repeats the sum for display, with the context's
 * attack in place of the subject's.
 */
#include "Battle/Actions/DamageAction.h"

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

int DamageAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "value", m_value);
    xml::readInt(element, "type", m_type);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "manaRate", m_manaRate);
    xml::readDouble(element, "tAdRate", m_tAdRate);
    xml::readInt(element, "ragion", m_ragion);
    return 1;
}

void DamageAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool) {
    Creature* subject = ActionTargets::subject(unit, ctx, targetId, true);
    Creature* victim = ActionTargets::byRagion(unit, subject, m_ragion);
    if (!unit || !subject || !victim) return;
    int manaSum = m_manaRate > 0 ? ActionTargets::manaSum(unit) : 0;
    int ap = ctx.getAp();
    // Each product is truncated on its own, so fractions never add up to an extra point: AP 15 at
    // 0.5 gives 7 and attack 25 at 0.5 gives 12, so 19 and not 20.
    long long once = static_cast<long long>(truncated(ap * m_apRate)) +
                     truncated(subject->getDamage(0, 1.0f) * m_tAdRate) + m_value +
                     truncated(static_cast<double>(ap) * manaSum * m_manaRate);
    // Clamping the sum to int first keeps the 64-bit product with the stacks from overflowing; the
    // second clamp makes it fit beAttack.
    int amount = clampToInt(static_cast<long long>(ActionTargets::stacks(ctx)) * clampToInt(once));
    victim->beAttack(unit->m_objectId, amount, ctx.kind, ctx.getSkillIndex(), m_type, false);
}

std::string DamageAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage("SkillEffDesc1");
}

int DamageAction::getSkillEffValue(Creature* unit, SkillActionContex& ctx, int) {
    int manaSum = m_manaRate > 0 ? ActionTargets::manaSum(unit) : 0;
    int ap = ctx.getAp();
    long long once = static_cast<long long>(truncated(ap * m_apRate)) + truncated(ctx.getAd() * m_tAdRate) +
                     m_value + truncated(static_cast<double>(manaSum) * ap * m_manaRate);
    return clampToInt(static_cast<long long>(ActionTargets::stacks(ctx)) * clampToInt(once));
}
