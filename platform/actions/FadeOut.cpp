/*
 * Sets opacity from the remaining progress, so the node begins fully opaque whatever it showed
 * before; the reverse is a FadeIn of equal length.
 */
#include "platform/actions/FadeOut.h"

#include "platform/actions/FadeIn.h"
#include "platform/nodes/Node.h"

namespace engine {

FadeOut* FadeOut::create(float duration) {
    return engine::create<FadeOut>(duration);
}

void FadeOut::update(float t) {
    if (m_target) m_target->setOpacity(clampByte(255 * (1 - t)));
}

Action* FadeOut::reverse() const {
    return FadeIn::create(m_duration);
}

}  // namespace engine
