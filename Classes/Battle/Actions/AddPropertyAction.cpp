/*
 * Adds a computed amount to one creature field and keeps the running total, so that an undo can
 * remove it. import resolves the property name to a member pointer, which exec then uses directly;
 * an action must therefore be imported before it is executed. After either direction HP is capped
 * and the new value is announced.
 */
#include "Battle/Actions/AddPropertyAction.h"

#include <tinyxml.h>

#include <cstdlib>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Creature.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/XmlRead.h"

namespace {
// A part of the subject's stats at a rate of zero adds nothing: the stat is
// not worked out (most of the data's actions add a fixed value).
template <class Stat>
int targetPart(double rate, Stat stat) {
    return rate == 0 ? 0 : truncated(stat() * rate);
}
}  // namespace

int AddPropertyAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readString(element, "name", m_property);
    m_field = Creature::propertyField(m_property);
    xml::readString(element, "value", m_value);
    xml::readDouble(element, "apRate", m_apRate);
    xml::readDouble(element, "adRate", m_adRate);
    xml::readDouble(element, "targetAdRate", m_targetAdRate);
    xml::readDouble(element, "targetHpRate", m_targetHpRate);
    xml::readDouble(element, "targetApRate", m_targetApRate);
    return 1;
}

Creature* AddPropertyAction::findSubject(Creature* unit, const SkillActionContex& ctx, int targetId) {
    return ActionTargets::subject(unit, ctx, targetId, false);
}

void AddPropertyAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool undo) {
    Creature* subject = findSubject(unit, ctx, targetId);
    if (!subject) return;
    if (undo) {
        // Widened before the negation, because the negative of the smallest int does not fit in an
        // int.
        subject->addProperty(m_field, clampToInt(-static_cast<long long>(m_lastAdded)));
        m_lastAdded = 0;
    } else {
        // The first term is a long long, which makes the whole sum one, so large parts cannot
        // overflow before the clamp. AP 40 at 0.5, attack 30 at 0.5 and value "10" give 20 + 15 +
        // 10 = 45, which the skill effect rate then scales.
        long long sum =
            static_cast<long long>(truncated(ctx.getAp() * m_apRate)) + truncated(ctx.getAd() * m_adRate) +
            targetPart(m_targetAdRate, [subject] { return subject->getDamage(0, 1.0f); }) +
            targetPart(m_targetHpRate, [subject] { return subject->getMaxHp(); }) +
            targetPart(m_targetApRate, [subject] { return subject->getAp(); }) + std::atoi(m_value.c_str());
        int added = percentOf(clampToInt(sum), ctx.getSkillEffectRate());
        // Repeated runs accumulate: after adding 5 twice, one undo takes back 10.
        m_lastAdded = saturatedAdd(m_lastAdded, added);
        subject->addProperty(m_field, added);
    }
    // The change may have lowered max HP, and current HP must not stay above it.
    subject->m_hp = std::min(subject->m_hp, subject->getMaxHp());
    ActionTargets::postPropertyChange(subject, m_property, m_field);
}

std::string AddPropertyAction::getSkillEffDesc(int) {
    return DataTables::get().uiMessage(m_property, false);
}

int AddPropertyAction::getSkillEffValue(Creature*, SkillActionContex& ctx, int) {
    // No subject is known here, so the target-based parts are left out, and the skill effect rate
    // is not applied.
    return truncated(ctx.getAp() * m_apRate) + truncated(ctx.getAd() * m_adRate) + std::atoi(m_value.c_str());
}
