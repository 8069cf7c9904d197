/*
 * Shifts a node's colour by signed channel offsets scaled by progress, always from the colour read
 * at start.
 */
#include "platform/actions/TintBy.h"

#include "platform/nodes/Node.h"

namespace engine {

namespace {
std::uint8_t channel(int start, int delta, float t) {
    // Clamped after the sum: 200 plus 100 gives 300 at t = 1 and is stored as 255.
    return clampByte(static_cast<float>(start) + static_cast<float>(delta) * t);
}
}  // namespace

TintBy* TintBy::create(float duration, short red, short green, short blue) {
    return engine::create<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, short red, short green, short blue) {
    m_delta[0] = red;
    m_delta[1] = green;
    m_delta[2] = blue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_start = target->getColor();
}

void TintBy::update(float t) {
    if (!m_target) return;
    // Since the start colour stays untouched, a channel held at its limit returns correctly if
    // progress falls back.
    m_target->setColor(Color3B{channel(m_start.r, m_delta[0], t), channel(m_start.g, m_delta[1], t),
                               channel(m_start.b, m_delta[2], t)});
}

Action* TintBy::reverse() const {
    // Negating a short yields an int, hence the casts. Where clamping cut the shift short, the
    // reverse does not return to the first colour.
    return TintBy::create(m_duration, static_cast<short>(-m_delta[0]), static_cast<short>(-m_delta[1]),
                          static_cast<short>(-m_delta[2]));
}

}  // namespace engine
