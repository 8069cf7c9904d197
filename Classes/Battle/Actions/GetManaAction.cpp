/*
 * Changes one colour of the own master's mana within its limits, then fires the unit's EF_GET_MANA
 * effects and broadcasts the mana. An undo does nothing, so the change is lasting.
 */
#include "Battle/Actions/GetManaAction.h"

#include <algorithm>
#include <vector>

#include "Battle/Actions/ActionTargets.h"
#include "Battle/Battle.h"
#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "Model/XmlRead.h"
#include "platform/base/Random.h"

int GetManaAction::import(const TiXmlElement* element) {
    if (!element) return 0;
    xml::readInt(element, "type", m_type);
    xml::readInt(element, "value", m_value);
    return 1;
}

void GetManaAction::exec(Creature* unit, SkillActionContex&, int, int, bool undo) {
    if (undo) return;
    auto master = ActionTargets::ownMaster(unit);
    if (!master) return;
    int colour = m_type;
    // Type 0 picks a random colour. A loss draws only from colours that hold mana; if none does,
    // exec stops before the trigger and the modulo by zero.
    if (colour == 0) {
        std::vector<int> candidates;
        if (m_value >= 0) {
            candidates.assign(std::begin(Role::s_manaColours), std::end(Role::s_manaColours));
        } else {
            for (int held : {Role::s_red, Role::s_blue, Role::s_green, Role::s_white, Role::s_dark}) {
                if (master->getCurrentMana(held) > 0) candidates.push_back(held);
            }
        }
        if (candidates.empty()) return;
        colour = candidates[engine::Random::next() % static_cast<long>(candidates.size())];
    }
    int& mana = master->m_mana[colour];
    // A burn takes what there is and no more.
    mana = std::clamp(mana + m_value, 0, std::max(master->getMaxMana(colour), 0));
    unit->trigerEffect(EF_GET_MANA);
    master->broadcastMana();
}
