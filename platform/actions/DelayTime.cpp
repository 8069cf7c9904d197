/*
 * Its reverse is an equally long wait, so a group containing it can still reverse.
 */
#include "platform/actions/DelayTime.h"

#include "platform/nodes/Node.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return engine::create<DelayTime>(duration);
}

Action* DelayTime::reverse() const {
    return DelayTime::create(m_duration);
}

}  // namespace engine
