/*
 * Collects member actions and builds their reverses for the groups derived from it.
 */
#include "platform/actions/ActionGroup.h"

#include <algorithm>

namespace engine {

void ActionGroup::keep(const std::vector<Action*>& actions) {
    for (Action* action : actions) {
        if (action) m_actions.emplace_back(action);
    }
}

// On false, result may already hold the reverses of the earlier members.
bool ActionGroup::reverses(bool backwards, std::vector<Action*>& result) const {
    for (const auto& action : m_actions) {
        Action* back = action->reverse();
        if (!back) return false;
        result.push_back(back);
    }
    if (backwards) std::reverse(result.begin(), result.end());
    return true;
}

}  // namespace engine
