/*
 * Shows a share of a sprite by clipping the canvas and then letting the sprite paint itself
 * through its own draw(). The setters store values, and draw() turns the percentage into a
 * fraction and picks a rectangle or a pie as the clip. The save and restore around it keep the
 * clip off whatever is drawn next.
 */
#include "platform/nodes/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "platform/draw/Canvas.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return engine::create<ProgressTimer>(sprite);
}

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint(Point(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    m_percentage = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::draw(Canvas& canvas) {
    if (!m_sprite || m_percentage <= 0) return;
    const Size& size = getContentSize();
    float done = m_percentage / 100;
    canvas.save();
    if (m_type == ProgressTimerType::Bar) {
        // On each axis the shown part is the whole where the rate is 0 and
        // `done` of it where the rate is 1, kept inside the sprite.
        auto span = [done](float midpoint, float rate) {
            // With done 0.25 and rate 1 the extent is 0.25: midpoint 0.5 starts it at 0.375,
            // midpoint 0 at 0. The callers clamp the rate because a negative one would push the
            // extent above 1 and turn the bounds of std::clamp around.
            float extent = 1 - rate + done * rate;
            float low = std::clamp(midpoint - extent / 2, 0.0f, 1 - extent);
            return std::make_pair(low, extent);
        };
        auto [x, width] = span(m_midpoint.x, std::clamp(m_barChangeRate.x, 0.0f, 1.0f));
        auto [y, height] = span(m_midpoint.y, std::clamp(m_barChangeRate.y, 0.0f, 1.0f));
        canvas.clipRect(Rect(x * size.width, y * size.height, width * size.width, height * size.height));
    } else if (done < 1) {
        Point centre(m_midpoint.x * size.width, m_midpoint.y * size.height);
        // Twice the diagonal as radius reaches past every corner from a midpoint inside the
        // sprite.
        canvas.clipPie(centre, std::hypot(size.width, size.height) * 2, done * 360, m_reverseDirection);
    }
    m_sprite->draw(canvas);
    canvas.restore();
}

}  // namespace engine
