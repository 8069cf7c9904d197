#include "platform/actions/ScaleBy.h"

#include "platform/nodes/Node.h"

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
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!m_target) return;
    m_target->setScaleX(m_startX + (m_startX * m_byX - m_startX) * t);
    m_target->setScaleY(m_startY + (m_startY * m_byY - m_startY) * t);
}

Action* ScaleBy::reverse() const {
    return ScaleBy::create(m_duration, 1 / m_byX, 1 / m_byY);
}

}  // namespace engine
