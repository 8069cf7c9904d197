/*
 * Finds the units, teams and masters that actions work on, and holds the longer steps they share:
 * announcing a property change, building and starting a summon, and casting a skill automatically.
 * The lookups go from the acting unit through its battle and give null when a link is missing, so
 * callers test the result. State is kept in one place only, the cast depth counter, which all
 * units share.
 */
#include "Battle/Actions/ActionTargets.h"

#include <algorithm>

#include "Battle/Actions/SkillActionContex.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Creature.h"
#include "Battle/NestingGuard.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Battle/Team.h"
#include "Model/Arithmetic.h"
#include "Model/DataTables.h"
#include "Model/Events/Events.h"
#include "platform/base/Log.h"

namespace {
// A skill that casts a skill can cast itself again; the nesting stops here.
constexpr int kMaxCastDepth = 4;
int s_castDepth = 0;
}  // namespace

// In an effect's context targetId and withDead are ignored and the holder comes back as it is,
// even when null. The returned pointer owns nothing, so it must not be kept beyond the creature's
// life.
Creature* ActionTargets::subject(Creature* unit, const SkillActionContex& ctx, int targetId, bool withDead) {
    if (ctx.kind == CK_EFFECT) return unit;
    if (!unit || !unit->m_battle) return nullptr;
    return unit->m_battle->findCreature(targetId, withDead).get();
}

std::shared_ptr<Team> ActionTargets::ownTeam(const Creature* unit) {
    return unit ? unit->getOwnTeam() : nullptr;
}

std::shared_ptr<Role> ActionTargets::ownMaster(const Creature* unit) {
    return unit ? unit->getOwnMaster() : nullptr;
}

std::shared_ptr<Team> ActionTargets::enemyTeam(const Creature* unit) {
    if (!unit || !unit->m_battle) return nullptr;
    return unit->m_battle->getEnemyTeam(unit->m_objectId);
}

std::shared_ptr<Role> ActionTargets::enemyMaster(const Creature* unit) {
    auto team = enemyTeam(unit);
    return team ? team->getRoleByIndex(0) : nullptr;
}

// The subject is not looked at for ragion 1 or 2, so a master can be found even when the subject
// is null.
Creature* ActionTargets::byRagion(const Creature* unit, Creature* subject, int ragion) {
    if (ragion == 1) return ownMaster(unit).get();
    if (ragion == 2) return enemyMaster(unit).get();
    return subject;
}

// Both filters apply together: with raceOnly 2 and raceExcept 0, type 2 passes and type 3 fails,
// while raceOnly 2 with raceExcept 2 lets nothing through.
bool ActionTargets::passesRace(int type, int raceOnly, int raceExcept) {
    if (raceOnly >= 1 && type != raceOnly) return false;
    if (raceExcept >= 1 && type == raceExcept) return false;
    return true;
}

int ActionTargets::stacks(const SkillActionContex& ctx) {
    if (ctx.kind == CK_EFFECT && ctx.effect) return ctx.effect->m_stacks;
    return 1;
}

void ActionTargets::postPropertyChange(Creature* unit, const std::string& name) {
    postPropertyChange(unit, name, Creature::propertyField(name));
}

// The unit must not be null. The value is read here, so callers change the property first and post
// afterwards.
void ActionTargets::postPropertyChange(Creature* unit, const std::string& name, int Creature::*field) {
    auto event = EV_PropertyChange::create();
    event->objId = unit->m_objectId;
    event->name = name;
    event->value = unit->getProperty(field);
    unit->postEvent(event);
}

int ActionTargets::manaSum(const Creature* unit) {
    auto* role = dynamic_cast<const Role*>(unit);
    if (!role) return 0;
    int sum = 0;
    // Saturating addition keeps a huge total at the limit of int instead of overflowing.
    for (int colour : Role::s_manaColours) sum = saturatedAdd(sum, role->getCurrentMana(colour));
    return sum;
}

std::shared_ptr<Creature> ActionTargets::buildSummon(int creatureId, const Role& summoner, Battle* battle) {
    TiXmlElement* data = DataTables::get().creature(creatureId);
    if (!data) return nullptr;
    auto creature = std::make_shared<Creature>();
    creature->import(data);
    if (battle) creature->m_objectId = ++battle->m_lastObjectId;
    creature->m_summonLevel = summoner.m_summonLevel >= 1 ? summoner.m_summonLevel : summoner.getLevel();
    // One point per five full summon levels, at most 10: level 23 gives 4, and level 50 or above
    // gives 10.
    creature->m_semiPentacle = std::min(creature->m_summonLevel / 5, 10);
    return creature;
}

void ActionTargets::runSummonSteps(Creature& creature, Creature* caster) {
    creature.onSommon();
    creature.onSommonExec();
    // Read after both hooks, so a haste value they set already counts.
    if (creature.m_hast > 0) {
        creature.trigerEffect(EF_HASTE);
    } else {
        creature.addEffect(EF_SUMMONING_SICKNESS, caster, nullptr);
    }
}

void ActionTargets::castAutomatically(Creature* unit, int targetType, bool weakest) {
    if (!unit || !unit->m_battle) return;
    // Tested before the guard below counts this call: calls entered at depth 0 to 3 go on, and one
    // entered at depth 4 is dropped.
    if (s_castDepth >= kMaxCastDepth) {
        engine::log("castAutomatically: casts nested %d deep at unit %d, cast dropped", s_castDepth,
                    unit->m_objectId);
        return;
    }
    NestingGuard depth(s_castDepth);
    auto skill = unit->getCanCastSkillRand();
    // The search leaves out the dead, so a unit that has died casts nothing.
    auto self = unit->m_battle->findCreature(unit->m_objectId, false);
    if (!skill || !self) return;
    auto team = skill->m_targetRegion != 0 ? enemyTeam(unit) : ownTeam(unit);
    if (!team) return;
    auto master = team->getRoleByIndex(0);
    if (skill->m_targetKind == TK_NONE) {
        if (master) skill->cast(self, targetType, master->m_objectId);
        return;
    }
    if (skill->m_targetKind == TK_SOMMON) {
        for (int slot = 0; slot < Team::s_slots; ++slot) {
            // For a summoning skill the target id is a slot index, not an object id. The first
            // empty slot is taken, and a full team means no cast.
            if (team->getCreatureByIndex(slot)) continue;
            skill->cast(self, targetType, slot);
            return;
        }
        return;
    }
    std::shared_ptr<Creature> target;
    if (weakest) {
        for (auto& creature : team->getLivingCreatures()) {
            // The strict comparison keeps the earlier creature on a tie: of HP 5, 3 and 3 the
            // second is chosen.
            if (!target || creature->getHp() < target->getHp()) target = creature;
        }
    } else {
        target = team->getRandomCreature();
    }
    if (target) {
        // From here the caller's targetType is replaced, so that the kind matches the id passed: a
        // creature if the team has one, else its master.
        skill->cast(self, TK_MONSTER, target->m_objectId);
    } else if (master) {
        skill->cast(self, TK_ROLE, master->m_objectId);
    }
}
