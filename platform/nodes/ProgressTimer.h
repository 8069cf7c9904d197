#pragma once

#include "platform/nodes/Sprite.h"

namespace engine {

enum class ProgressTimerType { Radial, Bar };

// Shows part of a sprite: a bar growing from the midpoint along the change
// rate's axes, or a radial sweep around the midpoint. Headless: the settings
// and the percentage (0-100, clamped) are kept. The content size is the
// sprite's.
class ProgressTimer : public Node {
public:
    static ProgressTimer* create(Sprite* sprite);
    bool init(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(ProgressTimerType type) { m_type = type; }
    ProgressTimerType getType() const { return m_type; }
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setMidpoint(const Point& midpoint) { m_midpoint = midpoint; }
    const Point& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Point& rate) { m_barChangeRate = rate; }
    const Point& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse) { m_reverseDirection = reverse; }
    bool isReverseDirection() const { return m_reverseDirection; }

    // The sprite's part: a bar grows from the midpoint along the change
    // rate's axes; a radial sweep turns clockwise from twelve o'clock
    // around it (counter-clockwise when reversed).
    void draw(Canvas& canvas) override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> m_sprite;
    ProgressTimerType m_type = ProgressTimerType::Radial;
    float m_percentage = 0;
    Point m_midpoint{0.5f, 0.5f};
    Point m_barChangeRate{1, 1};
    bool m_reverseDirection = false;
};

}  // namespace engine
