/*
 * Blends opacity between a value read from the node at start and a target stored by init.
 */
#include "platform/actions/FadeTo.h"

#include "platform/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, std::uint8_t opacity) {
    return engine::create<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, std::uint8_t opacity) {
    m_end = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getOpacity();
}

void FadeTo::update(float t) {
    // The bytes are promoted to int, so a downward fade works: 200 to 100 at t = 0.25 gives 175.
    if (m_target) m_target->setOpacity(clampByte(m_start + (m_end - m_start) * t));
}

}  // namespace engine
