/*
 * Picks up to m_num random cells that do not hold the wanted type yet and posts them in a single
 * event. The board is only read here, so the picks have to be remembered separately.
 */
#include "Battle/Actions/ChangeStoneAction.h"

#include <set>
#include <utility>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Model/Events/Events.h"
#include "Model/XmlRead.h"
#include "platform/base/Random.h"

int ChangeStoneAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "type", m_type);
    xml::readInt(element, "num", m_num);
    return 1;
}

void ChangeStoneAction::exec(Creature* unit, SkillActionContex&, int, int, bool) {
    if (!unit || !unit->m_battle) return;
    const CBejeweledBoardS& board = unit->m_battle->m_board;
    std::set<std::pair<int, int>> chosen;
    auto available = [&](int x, int y) {
        // The board does not change during the loop, so without the chosen set the same cell could
        // be drawn twice.
        return !chosen.count({x, y}) && board.getStone(x, y).getTID() != m_type;
    };
    auto anyAvailable = [&] {
        for (int y = 0; y < kBoardSize; ++y) {
            for (int x = 0; x < kBoardSize; ++x) {
                if (available(x, y)) return true;
            }
        }
        return false;
    };
    auto event = EV_ChangeStone::create();
    event->objId = unit->m_objectId;
    // The second condition also protects the draw below, which would never end if no cell were
    // available. A board that runs out gives fewer than m_num cells.
    for (int i = 0; i < m_num && anyAvailable(); ++i) {
        int x = 0;
        int y = 0;
        do {
            y = static_cast<int>(engine::Random::next() % kBoardSize);
            x = static_cast<int>(engine::Random::next() % kBoardSize);
        } while (!available(x, y));
        chosen.insert({x, y});
        const CBejeweledS& stone = board.getStone(x, y);
        // A bomb stays a bomb, of the new colour.
        int tid = stone.getTID() <= 7 ? m_type - 7 : m_type;
        event->cells.push_back({x, y, 0, tid, stone.oid});
    }
    if (!event->cells.empty()) unit->m_battle->postEvent(event);
}
