#include "Battle/Actions/ActionTargets.h"

#include "Battle/Actions/SkillActionContex.h"
#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"

Creature* ActionTargets::subject(Creature* unit, const SkillActionContex& ctx, int targetId, bool withDead) {
    if (ctx.kind == 2) return unit;
    if (!unit || !unit->m_battle) return nullptr;
    return unit->m_battle->findCreature(targetId, withDead).get();
}

std::shared_ptr<Team> ActionTargets::ownTeam(const Creature* unit) { return unit ? unit->getOwnTeam() : nullptr; }

std::shared_ptr<Role> ActionTargets::ownMaster(const Creature* unit) { return unit ? unit->getOwnMaster() : nullptr; }

std::shared_ptr<Team> ActionTargets::enemyTeam(const Creature* unit) {
    if (!unit || !unit->m_battle) return nullptr;
    return unit->m_battle->getEnemyTeam(unit->m_objectId);
}

std::shared_ptr<Role> ActionTargets::enemyMaster(const Creature* unit) {
    auto team = enemyTeam(unit);
    return team ? team->getRoleByIndex(0) : nullptr;
}

Creature* ActionTargets::byRagion(const Creature* unit, Creature* subject, int ragion) {
    if (ragion == 1) return ownMaster(unit).get();
    if (ragion == 2) return enemyMaster(unit).get();
    return subject;
}

bool ActionTargets::passesRace(int type, int raceOnly, int raceExcept) {
    if (raceOnly >= 1 && type != raceOnly) return false;
    if (raceExcept >= 1 && type == raceExcept) return false;
    return true;
}

int ActionTargets::stacks(const SkillActionContex& ctx) {
    if (ctx.kind == 2 && ctx.effect) return ctx.effect->m_stacks;
    return 1;
}

void ActionTargets::postPropertyChange(Creature* unit, const std::string& name) {
    auto event = EV_PropertyChange::create();
    event->objId = unit->m_objectId;
    event->name = name;
    event->value = unit->getProperty(name);
    unit->postEvent(event);
}
