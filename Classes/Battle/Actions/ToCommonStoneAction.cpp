/*
 * Finds the target gem's cell on the board and posts a one-cell stone change for the battle's
 * listener to handle.
 */
#include "Battle/Actions/ToCommonStoneAction.h"

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Model/Events/Events.h"

int ToCommonStoneAction::import(const TiXmlElement* element) {
    return element ? 1 : 0;
}

void ToCommonStoneAction::exec(Creature* unit, SkillActionContex&, int, int targetId, bool) {
    if (!unit || !unit->m_battle) return;
    int x = 0;
    int y = 0;
    // A gem id that is not on the board ends the action before an event is made.
    if (!unit->m_battle->m_board.seekBejeweledXY(targetId, x, y)) return;
    auto event = EV_ChangeStone::create();
    event->objId = unit->m_objectId;
    // The first wildcard type.
    event->cells.push_back({x, y, 0, 14, targetId});
    unit->m_battle->postEvent(event);
}
