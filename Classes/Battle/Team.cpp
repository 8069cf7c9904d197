/*
 * Holds one side of a battle: its roles in a list, its creatures by slot and the effects laid on
 * the whole team. Lookups mostly treat dead creatures as absent, though they keep their slot until
 * the clean-up or a new summon. Round work is split, with creatures and team effects handled in
 * resetRound and roles in onEndTurn. Since effects, notices and round actions can change the team
 * while it is being walked, those walks use copies and test again who is alive.
 */
#include "Battle/Team.h"

#include <tinyxml.h>

#include <boost/container/small_vector.hpp>

#include <algorithm>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/ImportedRecords.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Model/DataTables.h"
#include "Model/IRoleController.h"
#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "platform/base/Random.h"

namespace {
// The roles as they were, for walks whose steps can change the team. A side
// holds a role or two, so the copy stays off the heap.
using RoleSnapshot = boost::container::small_vector<std::shared_ptr<Role>, 4>;
// The creatures in slot order, dead ones too, as they were before a walk.
using CreatureSnapshot = boost::container::small_vector<std::shared_ptr<Creature>, Team::s_slots>;

// An empty pointer counts as not alive, so callers need no null test of their own. Roles pass
// through here too.
bool alive(const std::shared_ptr<Creature>& creature) {
    return creature && !creature->isDie();
}

// A controller's PID goes before the role's own, so lookups and notices follow whoever controls
// the role now.
int controllerPid(const Role& role) {
    IRoleController* controller = role.getControl();
    return controller ? controller->getPID() : role.m_pid;
}

// A notice to the roles of a list of several, walked as they were. Out of
// line: the one-role delivery, made for almost every notice, then needs no
// room for the copy.
template <class Pick>
[[gnu::noinline]] void notifyEach(const std::vector<std::shared_ptr<Role>>& list,
                                  const std::shared_ptr<GameEvent>& event, Pick pick) {
    RoleSnapshot roles(list.begin(), list.end());
    for (auto& role : roles) {
        if (role && pick(*role)) role->notify(event);
    }
}
}  // namespace

bool Team::addRole(const std::shared_ptr<Role>& role, bool replace) {
    if (!role) return false;
    role->m_side = m_side;
    // Replacing drops every role of the side, not only one.
    if (replace) m_roles.clear();
    m_roles.push_back(role);
    return true;
}

std::shared_ptr<Role> Team::getRoleByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(m_roles.size())) return nullptr;
    return m_roles[index];
}

// Finds the first role still to move this round, or -1 when all have acted. A role granted an
// extra move by Role::eliminateBall has m_acted cleared and is found again.
int Team::getNextAvalableRoleIndex() const {
    for (int i = 0; i < static_cast<int>(m_roles.size()); ++i) {
        if (m_roles[i] && !m_roles[i]->m_acted) return i;
    }
    return -1;
}

std::shared_ptr<Role> Team::findRole(int objectId) const {
    for (const auto& role : m_roles) {
        if (role && role->m_objectId == objectId) return role;
    }
    return nullptr;
}

std::shared_ptr<Role> Team::findRoleByPID(int pid) const {
    for (const auto& role : m_roles) {
        if (role && controllerPid(*role) == pid) return role;
    }
    return nullptr;
}

// Roles are searched first and returned even when dead; withDead matters for creatures only.
std::shared_ptr<Creature> Team::findCreature(int objectId, bool withDead) const {
    if (auto role = findRole(objectId)) return role;
    for (const auto& [slot, creature] : m_creatures) {
        if (creature && creature->m_objectId == objectId && (withDead || !creature->isDie())) return creature;
    }
    return nullptr;
}

// A dead creature reads as an empty slot, which is what lets sommon fill it.
std::shared_ptr<Creature> Team::getCreatureByIndex(int slot) const {
    auto it = m_creatures.find(slot);
    if (it == m_creatures.end() || !alive(it->second)) return nullptr;
    return it->second;
}

Team::Creatures Team::getLivingCreatures() const {
    Creatures living;
    for (const auto& [slot, creature] : m_creatures) {
        if (alive(creature)) living.push_back(creature);
    }
    return living;
}

std::shared_ptr<Creature> Team::getFirstCreature() const {
    for (const auto& [slot, creature] : m_creatures) {
        if (alive(creature)) return creature;
    }
    return nullptr;
}

std::shared_ptr<Creature> Team::getRandomCreature() const {
    auto living = getLivingCreatures();
    // Without this test the remainder below would divide by zero.
    if (living.empty()) return nullptr;
    return living[engine::Random::next() % static_cast<long>(living.size())];
}

int Team::getCreatureCount() const {
    return static_cast<int>(std::count_if(m_creatures.begin(), m_creatures.end(),
                                          [](const auto& entry) { return alive(entry.second); }));
}

// Fails on a slot outside the range or one with a living creature. A dead occupant is overwritten
// at once, without waiting for cleanupDieCreature.
bool Team::sommon(const std::shared_ptr<Creature>& creature, Role*, int slot) {
    if (!creature || slot < 0 || slot >= s_slots) return false;
    if (alive(getCreatureByIndex(slot))) return false;
    creature->m_side = m_side;
    creature->m_slot = slot;
    m_creatures[slot] = creature;
    return true;
}

void Team::removeCreature(int slot) {
    m_creatures.erase(slot);
}

void Team::addTeamEffect(int effectId, Creature* caster, bool creatureOnly, int raceOnly, int raceExcept,
                         const std::map<int, int>* requirements) {
    // The lookup inserts an empty entry for a new id, so an id the effect table does not know has
    // to be erased again before leaving. The race limits are set only when the effect is created;
    // later applications keep the first ones in the record.
    auto& held = m_teamEffects[effectId];
    if (!held) {
        TiXmlElement* data = DataTables::get().effect(effectId);
        if (!data) {
            m_teamEffects.erase(effectId);
            return;
        }
        held = ImportedRecords::newEffect(data);
        held->m_raceOnly = raceOnly;
        held->m_raceExcept = raceExcept;
    }
    // This copy of the pointer keeps the effect alive even if its map entry goes away.
    auto effect = held;
    // Each new application overwrites the caster's figures, so the record carries those of the
    // latest caster.
    if (caster) {
        effect->m_casterId = caster->m_objectId;
        effect->m_casterAd = caster->getDamage(0, 1.0f);
        effect->m_casterAp = caster->getAp();
        effect->m_effectRate = caster->m_skillEffectRate;
    }
    // With no holder this only adds a stack or renews a timer on the record. The units below get
    // the effect through their own addEffect.
    effect->onActive(nullptr, nullptr);

    bool required = requirements && !requirements->empty();
    // Requirements name creatures, so roles are left out as soon as there are some. Roles are also
    // not put through the race test.
    if (!creatureOnly && !required) {
        RoleSnapshot roles(m_roles.begin(), m_roles.end());
        for (auto& role : roles) {
            if (role) role->addEffect(effectId, caster, nullptr);
        }
    }
    for (auto& creature : getLivingCreatures()) {
        if (!ActionTargets::passesRace(creature->m_type, raceOnly, raceExcept)) continue;
        if (required) {
            // One matching entry is enough. An entry of 7 with 3 admits creature 7 with three
            // stars or more and turns it away with two.
            bool met = std::any_of(requirements->begin(), requirements->end(), [&](const auto& entry) {
                return entry.first == creature->m_creatureId && entry.second <= creature->m_star;
            });
            if (!met) continue;
        }
        creature->addEffect(effectId, caster, nullptr);
    }
}

void Team::addAuraEffect(const std::shared_ptr<Creature>& creature) {
    if (!creature) return;
    // Adding an effect can run actions that change the team's effects, so the walk goes over a
    // copy of the map. The shared pointers in it also keep each effect alive.
    auto effects = m_teamEffects;
    for (auto& [id, effect] : effects) {
        if (!effect || !effect->m_isAura) continue;
        if (!ActionTargets::passesRace(creature->m_type, effect->m_raceOnly, effect->m_raceExcept)) continue;
        std::shared_ptr<Creature> caster =
            creature->m_battle ? creature->m_battle->findCreature(effect->m_casterId, false) : nullptr;
        // The team's record goes along as the template, and the caster may be null if it is no
        // longer found.
        creature->addEffect(id, caster.get(), effect);
    }
}

template <class Pick>
void Team::broadcastTo(const std::shared_ptr<GameEvent>& event, Pick pick) {
    // A notice can make a role leave the team. Most teams hold one role:
    // keeping it alive needs no snapshot of the list.
    if (m_roles.size() == 1) {
        // The local pointer keeps the role alive through notify, even if that call removes it from
        // the list.
        std::shared_ptr<Role> role = m_roles.front();
        if (role && pick(*role)) role->notify(event);
        return;
    }
    notifyEach(m_roles, event, pick);
}

void Team::broadcast(const std::shared_ptr<GameEvent>& event) {
    broadcastTo(event, [](const Role&) { return true; });
}

// Leaves out the roles controlled by this pid and notifies the rest.
void Team::broadcast(const std::shared_ptr<GameEvent>& event, int pid) {
    broadcastTo(event, [pid](const Role& role) { return controllerPid(role) != pid; });
}

// Units hold a plain pointer to their battle, so the dead ones are updated as well.
void Team::rebindBattle(Battle* battle) {
    for (auto& [slot, creature] : m_creatures) {
        if (creature) creature->m_battle = battle;
    }
    for (auto& role : m_roles) {
        if (role) role->m_battle = battle;
    }
}

void Team::resetHp() {
    for (auto& role : m_roles) {
        if (alive(role)) role->resetHp();
    }
    for (auto& creature : getLivingCreatures()) creature->resetHp();
}

void Team::initMana() {
    for (auto& role : m_roles) {
        if (alive(role)) role->initMana();
    }
}

void Team::onActiveAwakeEffect() {
    for (auto& creature : getLivingCreatures()) creature->activeAwakeEffect();
}

void Team::effectNextRound() {
    // Every timer is counted down before any stack is dropped, so a stack with one round left ends
    // in this very call.
    for (auto& [id, effect] : m_teamEffects) {
        if (effect) effect->timePass(1);
    }
    for (auto it = m_teamEffects.begin(); it != m_teamEffects.end();) {
        auto& effect = it->second;
        // Lasting effects are kept by the duration test, which must come first: their timers have
        // sunk below zero and removePassMutiple would drop them. No Active action is undone here.
        bool expired = !effect || (effect->m_duration != -1 && !effect->removePassMutiple());
        it = expired ? m_teamEffects.erase(it) : std::next(it);
    }
}

void Team::cleanupDieCreature() {
    for (auto it = m_creatures.begin(); it != m_creatures.end();) {
        it = alive(it->second) ? std::next(it) : m_creatures.erase(it);
    }
}

// Clears the move flags, ages the team effects, then gives the creatures their round. All
// per-round actions run before the first onNextRound, so one creature's action can still affect
// another's step. The dead are removed last.
void Team::resetRound() {
    for (auto& role : m_roles) {
        if (!role) continue;
        role->m_acted = false;
        role->m_extraMoveDrawn = false;
    }
    effectNextRound();
    // The dead take no part in the round; they leave at the clean-up.
    CreatureSnapshot creatures;
    for (const auto& [slot, creature] : m_creatures) creatures.push_back(creature);
    for (auto& creature : creatures) {
        // Tested at each step, since an earlier creature's action may have killed this one after
        // the copy was made.
        if (alive(creature)) creature->onNextActionPerRound();
    }
    for (auto& creature : creatures) {
        if (alive(creature)) creature->onNextRound();
    }
    cleanupDieCreature();
}

// Per-round actions run in order of object id, while onNextRound follows the list order: roles
// with ids 9 and 4 act as 4, 9 and then grow mana as 9, 4. A role killed in the first pass is left
// out of the second.
void Team::onEndTurn() {
    RoleSnapshot roles(m_roles.begin(), m_roles.end());
    auto byObjectId = roles;
    // A stable insertion sort: a side's few roles need no buffer, where
    // std::stable_sort takes one from the heap at every turn end.
    auto idOf = [](const std::shared_ptr<Role>& role) { return role ? role->m_objectId : 0; };
    for (std::size_t i = 1; i < byObjectId.size(); ++i) {
        for (std::size_t j = i; j > 0 && idOf(byObjectId[j]) < idOf(byObjectId[j - 1]); --j) {
            std::swap(byObjectId[j], byObjectId[j - 1]);
        }
    }
    for (auto& role : byObjectId) {
        if (alive(role)) role->onNextActionPerRound();
    }
    for (auto& role : roles) {
        if (alive(role)) role->onNextRound();
    }
}

// Side, roles and creatures must be read back in this same order. Team effects are not part of the
// stream.
void Team::writeTo(OutputStream& out) const {
    out << m_side << m_roles << m_creatures;
}

void Team::readFrom(InputStream& in) {
    in >> m_side >> m_roles >> m_creatures;
}
