/*
 * Eases an inner action with two power curves that meet at one half, and reverses by wrapping the
 * inner action's reverse at the same rate.
 */
#include "platform/actions/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return engine::create<EaseInOut>(action, rate);
}

bool EaseInOut::init(ActionInterval* action, float rate) {
    m_rate = rate;
    return ActionEase::init(action);
}

float EaseInOut::ease(float t) const {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, m_rate);
    // With rate 2, t = 0.75 doubles to 1.5 and gives 1 - 0.5 * 0.25 = 0.875.
    return 1 - 0.5f * std::pow(2 - t, m_rate);
}

Action* EaseInOut::reverse() const {
    auto* inner = dynamic_cast<ActionInterval*>(m_inner->reverse());
    // The result is null when the inner action has no reverse.
    return inner ? EaseInOut::create(inner, m_rate) : nullptr;
}

}  // namespace engine
