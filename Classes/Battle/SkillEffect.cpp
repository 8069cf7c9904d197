/*
 * Keeps a timed, stacking effect and runs its actions on the unit that holds it. onActive adds
 * stacks and runs the Active actions once for each, timePass counts every stack's timer down, and
 * onRemove undoes those actions for the stacks it drops. The number of stacks must stay equal to
 * the number of timers, as the undo count is taken from it. Per-round and death actions run from
 * their own lists and leave the stacks alone.
 */
#include "Battle/SkillEffect.h"

#include <tinyxml.h>

#include <algorithm>

#include "Battle/Actions/ActionFactory.h"
#include "Battle/Actions/SkillAction.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Model/Arithmetic.h"
#include "Model/XmlRead.h"
#include "platform/base/Log.h"

namespace {

// Reads one action list; false at the first element the factory does not know.
bool readActions(const TiXmlElement* list, SkillEffect::ActionList& into) {
    // A missing list is fine and simply means no actions of that sort.
    if (!list) return true;
    for (auto* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
        auto action = ActionFactory::createIns(entry->ValueStr());
        if (!action) return false;
        action->import(entry);
        into.push_back(action);
    }
    return true;
}

}  // namespace

int SkillEffect::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "id", m_id);
    m_name = xml::textOr(element, "m_name", m_name);
    m_desc = xml::textOr(element, "desc", m_desc);
    xml::readInt(element, "m_duration", m_duration);
    xml::readInt(element, "max_count", m_maxCount);
    xml::readInt(element, "m_addAnimation", m_addAnimation);
    xml::readInt(element, "m_triggerAnimation", m_triggerAnimation);
    m_pic = xml::textOr(element, "pic", m_pic);
    m_removeWhenAttack = xml::intOr(element, "removeWhenAttack", 0) > 0;
    m_isBuff = xml::intOr(element, "isBuff", 0);
    m_isAura = xml::intOr(element, "isAura", 0);
    m_addsoundeff = xml::textOr(element, "addsoundeff", m_addsoundeff);
    m_triggersoundeff = xml::textOr(element, "triggersoundeff", m_triggersoundeff);
    // A failed list stops the import, but actions read before the unknown name stay in the effect,
    // so callers must heed the 0.
    if (!readActions(element->FirstChildElement("Active"), m_active)) return 0;
    if (!readActions(element->FirstChildElement("ActivePerRound"), m_activePerRound)) return 0;
    if (!readActions(element->FirstChildElement("DeathActive"), m_deathActive)) return 0;
    return 1;
}

void SkillEffect::run(const ActionList& actions, Creature* unit, bool undo) {
    SkillActionContex context;
    context.kind = CK_EFFECT;
    context.effect = this;
    // A copy: an action may remove this effect and empty its lists.
    ActionSnapshot running(actions.begin(), actions.end());
    for (auto& action : running) action->exec(unit, context, 0, 0, undo);
}

void SkillEffect::onActive(Creature* holder, const std::shared_ptr<SkillEffect>& tmpl) {
    if (m_stacks >= m_maxCount) {
        // A full effect is renewed, not strengthened.
        if (!m_timers.empty()) m_timers.pop_front();
        // The new timer goes to the back to keep the oldest first: timers 1 and 3 with a duration
        // of 5 become 3 and 5. No action runs again.
        m_timers.push_back(m_duration);
        return;
    }
    int appended = 0;
    if (tmpl) {
        // Stacks taken from a template keep their remaining rounds instead of starting at the full
        // duration.
        for (int timer : tmpl->m_timers) m_timers.push_back(timer);
        appended = static_cast<int>(tmpl->m_timers.size());
    } else {
        m_timers.push_back(m_duration);
        appended = 1;
    }
    m_stacks = static_cast<int>(m_timers.size());
    if (holder) m_holder = holder;
    // Without a holder the effect only counts stacks and rounds. Team::addTeamEffect uses it that
    // way for the team's own record.
    if (!m_holder) return;
    for (int i = 0; i < appended; ++i) doEffectAction(m_holder);
}

void SkillEffect::doEffectAction(Creature* unit) {
    run(m_active, unit, false);
}

// One call is one round, whatever number is passed. Timers of lasting effects sink too, which is
// why a duration of -1 is tested separately. The saturated addition keeps a long-running timer
// from wrapping round.
void SkillEffect::timePass(int) {
    for (int& timer : m_timers) timer = saturatedAdd(timer, -1);
}

// True as soon as one stack has run out, where isEnd needs all of them: timers 0 and 2 pass here
// but not there. With no timers at all, this is false and isEnd true.
bool SkillEffect::hasPassed() const {
    if (m_duration == -1) return false;
    return std::any_of(m_timers.begin(), m_timers.end(), [](int timer) { return timer <= 0; });
}

bool SkillEffect::isEnd() const {
    if (m_duration == -1) return false;
    return std::all_of(m_timers.begin(), m_timers.end(), [](int timer) { return timer <= 0; });
}

void SkillEffect::setEnd() {
    for (int& timer : m_timers) timer = 0;
}

// Drops stacks without undoing their actions; onRemove does that. Duration is not looked at, so a
// lasting effect's timers count as expired too, and a caller wanting to keep it must test for -1
// first.
bool SkillEffect::removePassMutiple() {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (*it > 0) {
            ++it;
            continue;
        }
        it = m_timers.erase(it);
        m_stacks = std::max(m_stacks - 1, 0);
    }
    return m_stacks > 0;
}

bool SkillEffect::removeFirstMutiple() {
    if (!m_timers.empty()) m_timers.pop_front();
    m_stacks = std::max(m_stacks - 1, 0);
    return m_stacks > 0;
}

void SkillEffect::onRemove(Creature* holder) {
    // The difference in stacks gives the number of undo runs: timers 0, 0 and 3 drop from three
    // stacks to one, so Active is undone twice.
    int before = m_stacks;
    removePassMutiple();
    ActionList active;
    // Emptying m_active first means the effect cannot apply these actions again while they are
    // being undone.
    active.swap(m_active);
    for (int i = before - m_stacks; i > 0; --i) run(active, holder, true);
    m_holder = nullptr;
}

void SkillEffect::setActionPerRound() {
    ActionSnapshot running(m_activePerRound.begin(), m_activePerRound.end());
    SkillActionContex context;
    context.kind = CK_EFFECT;
    context.effect = this;
    for (auto& action : running) {
        // A holder killed by an earlier action of the round takes no more.
        if (!m_holder || m_holder->m_isStun > 0 || m_holder->isDie()) return;
        engine::log("skillAction%s", action->getName().c_str());
        action->exec(m_holder, context, 0, 0, false);
    }
}

void SkillEffect::onCreatureDie(Creature* unit) {
    if (m_deathActive.empty()) return;
    // The trigger is raised before the death actions run, and effects without such actions raise
    // none.
    unit->trigerEffect(m_id);
    run(m_deathActive, unit, false);
}
