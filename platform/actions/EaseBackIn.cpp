/*
 * Shapes progress with a cubic that dips below zero before climbing to one, so eased values
 * briefly run backwards.
 */
#include "platform/actions/EaseBackIn.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return engine::create<EaseBackIn>(action);
}

float EaseBackIn::ease(float t) const {
    const float overshoot = 1.70158f;
    // At t = 0.5 this gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return t * t * ((overshoot + 1) * t - overshoot);
}

}  // namespace engine
