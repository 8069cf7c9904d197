#include "platform/actions/MoveTo.h"

#include "platform/nodes/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
    return engine::create<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    m_end = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getPosition();
}

void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(m_start + (m_end - m_start) * t);
}

}  // namespace engine
