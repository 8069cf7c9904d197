#pragma once

#include "platform/actions/ActionEase.h"

namespace engine {

// Pulls back a little before going: t^2 ((s + 1) t - s), s = 1.70158.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

}  // namespace engine
