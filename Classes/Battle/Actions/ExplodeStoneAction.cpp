/*
 * Finds the target gem's cell, turns its stone type into a bomb number from 1 to 6 and posts an
 * explosion event for it. If the unit is a role, its move then ends.
 */
#include "Battle/Actions/ExplodeStoneAction.h"

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Model/Events/Events.h"

int ExplodeStoneAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void ExplodeStoneAction::exec(Creature* unit, SkillActionContex&, int, int targetId, bool) {
    if (!unit || !unit->m_battle) return;
    Battle* battle = unit->m_battle;
    int x = 0;
    int y = 0;
    if (!battle->m_board.seekBejeweledXY(targetId, x, y)) return;
    int tid = battle->m_board.getStone(x, y).getTID();
    // Bombs go off as they are; a colour stone as the bomb of its colour.
    if (tid >= 8 && tid <= 13) {
        // 8 becomes 1 and 13 becomes 6. Types outside both ranges return before the event, so the
        // hero keeps its move.
        tid -= 7;
    } else if (tid < 1 || tid > 6) {
        return;
    }
    auto event = EV_ExplodeStone::create();
    event->objId = unit->m_objectId;
    event->cell = std::make_shared<CCXYZTO>(CCXYZTO{x, y, 0, tid, targetId});
    battle->postEvent(event);
    if (!unit->isRole()) return;
    static_cast<Role*>(unit)->m_acted = true;
    battle->moveEnd();
}
