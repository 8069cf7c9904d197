/*
 * Interpolates a percentage between two values given up front, so nothing is read from the node at
 * start and reversing just swaps the ends.
 */
#include "platform/actions/ProgressFromTo.h"

#include "platform/nodes/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return engine::create<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    m_from = fromPercentage;
    m_to = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::update(float t) {
    // The cast yields null both for a missing target and for another kind of node, so one test
    // covers both.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

Action* ProgressFromTo::reverse() const {
    return ProgressFromTo::create(m_duration, m_to, m_from);
}

}  // namespace engine
