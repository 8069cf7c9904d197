#pragma once

#include <vector>

#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"

namespace engine {

// The actions that a Sequence or a Spawn runs.
class ActionGroup : public ActionInterval {
protected:
    // Keeps the non-null actions, retained.
    void keep(const std::vector<Action*>& actions);
    // The members' reverses, in order or backwards; false when one has none.
    bool reverses(bool backwards, std::vector<Action*>& result) const;

    std::vector<RefPtr<Action>> m_actions;
};

}  // namespace engine
