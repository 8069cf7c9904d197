/*
 * Turns the summed frame times into a progress from 0 to 1 for update.
 */
#include "platform/actions/ActionInterval.h"

#include <algorithm>

namespace engine {
namespace {
constexpr double kTolerance = 1e-6;
}  // namespace

bool ActionInterval::initWithDuration(float duration) {
    m_duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_elapsed = 0;
}

bool ActionInterval::isDone() const {
    return m_elapsed >= m_duration - kTolerance;
}

void ActionInterval::step(float dt) {
    m_elapsed += dt;
    // Tested before the division below, so a zero duration never divides and still gets its
    // update(1).
    if (isDone()) {
        update(1);
        return;
    }
    update(static_cast<float>(std::min(1.0, m_elapsed / m_duration)));
}

}  // namespace engine
