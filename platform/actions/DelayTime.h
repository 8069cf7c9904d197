/*
 * Takes up time without overriding update, so the node stays unchanged while it runs.
 */
#pragma once

#include "platform/actions/ActionInterval.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    Action* reverse() const override;
};

}  // namespace engine
