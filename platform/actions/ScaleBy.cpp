/*
 * Reuses ScaleTo's interpolation by working out its end values from factors at each start.
 */
#include "platform/actions/ScaleBy.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return engine::create<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    m_byX = scaleX;
    m_byY = scaleY;
    return ScaleTo::init(duration, scaleX, scaleY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Overwrites the factors that init passed as ends, and must follow the base call that reads
    // the start scale: 1.5 by 2 ends at 3.
    m_endX = m_startX * m_byX;
    m_endY = m_startY * m_byY;
}

Action* ScaleBy::reverse() const {
    // Reciprocal factors undo the change, so doubling reverses to halving.
    return ScaleBy::create(m_duration, 1 / m_byX, 1 / m_byY);
}

}  // namespace engine
