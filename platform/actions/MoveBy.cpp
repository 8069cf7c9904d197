/*
 * Places the node at its starting point plus a fraction of a displacement, with the start read
 * afresh on each run.
 */
#include "platform/actions/MoveBy.h"

#include "platform/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Point& delta) {
    return engine::create<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Point& delta) {
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveBy::update(float t) {
    // Computed from the start rather than added to the current position, so rounding errors do not
    // build up between steps.
    if (m_target) m_target->setPosition(m_start + m_delta * t);
}

Action* MoveBy::reverse() const {
    return MoveBy::create(m_duration, -m_delta);
}

}  // namespace engine
