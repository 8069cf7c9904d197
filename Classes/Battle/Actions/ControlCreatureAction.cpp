/*
 * Moves an enemy or other creature into the hero's own team, at the price of damage equal to the
 * creature's HP. Clients see the old object die and a new one arrive, because the creature changes
 * its id between the two steps. Masters cannot be taken, and resistance or a full team stops the
 * move before anything has changed.
 */
#include "Battle/Actions/ControlCreatureAction.h"

#include <string>

#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Model/Events/Events.h"

int ControlCreatureAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void ControlCreatureAction::exec(Creature* unit, SkillActionContex& ctx, int, int targetId, bool) {
    auto* controller = dynamic_cast<Role*>(unit);
    if (!controller || !controller->m_battle) return;
    Battle* battle = controller->m_battle;
    auto taken = battle->findCreature(targetId, false);
    if (!taken || taken->isRole()) return;
    if (taken->m_magic_risist >= 1) {
        taken->trigerEffect(EF_MAGIC_RESIST);
        return;
    }
    auto ownTeam = battle->getTeam(controller->m_side);
    auto oldTeam = battle->getTeam(taken->m_side);
    if (!ownTeam || !oldTeam) return;
    int freeSlot = -1;
    for (int slot = 0; slot < Team::s_slots && freeSlot < 0; ++slot) {
        if (!ownTeam->getCreatureByIndex(slot)) freeSlot = slot;
    }
    // Without a free slot the creature stays where it is.
    if (freeSlot < 0) return;

    // The death is announced under the old id, so it has to come before the new id is given.
    auto gone = EV_CreatureDie::create();
    gone->creatureId = taken->m_objectId;
    battle->broadcast(gone);
    oldTeam->removeCreature(taken->m_slot);
    // HP is saved before the summoning, so the price and the final event use the value the
    // creature had when taken.
    int hp = taken->m_hp;
    taken->m_objectId = ++battle->m_lastObjectId;
    if (!battle->sommon(taken, controller, freeSlot)) return;
    if (hp > 0)
        controller->beAttack(controller->m_objectId, hp, HS_ATTACK, ctx.getSkillIndex(), DT_DEATH, false);
    taken->addEffect(EF_BLOOD_PRICE, taken.get(), nullptr);
    auto change = EV_PropertyChange::create();
    change->objId = taken->m_objectId;
    change->name = "m_hp";
    change->value = std::to_string(hp);
    taken->postEvent(change);
}
