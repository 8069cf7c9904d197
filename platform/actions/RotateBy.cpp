/*
 * Turns the node by adding a fraction of an angle to the rotation it had at start; reversing
 * negates the angle.
 */
#include "platform/actions/RotateBy.h"

#include "platform/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return engine::create<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    m_degrees = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t) {
    // Not wrapped to one turn, so 720 degrees spins the node twice: from 90 it ends at 810.
    if (m_target) m_target->setRotation(m_start + m_degrees * t);
}

Action* RotateBy::reverse() const {
    return RotateBy::create(m_duration, -m_degrees);
}

}  // namespace engine
