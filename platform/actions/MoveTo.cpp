/*
 * Turns an absolute destination into a displacement that MoveBy then plays.
 */
#include "platform/actions/MoveTo.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Point& position) {
    return engine::create<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
    m_end = position;
    return MoveBy::init(duration, Point());
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs the m_start that MoveBy::startWithTarget has just read.
    m_delta = m_end - m_start;
}

}  // namespace engine
