/*
 * Sets opacity from progress alone, so at t = 0 the node is transparent whatever it showed before;
 * the reverse is a FadeOut of equal length.
 */
#include "platform/actions/FadeIn.h"

#include "platform/actions/FadeOut.h"
#include "platform/nodes/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) {
    return engine::create<FadeIn>(duration);
}

void FadeIn::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(255 * t));
}

Action* FadeIn::reverse() const {
    return FadeOut::create(m_duration);
}

}  // namespace engine
