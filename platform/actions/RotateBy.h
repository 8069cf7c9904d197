#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/Geometry.h"

namespace engine {

// Turns the node by an angle in degrees (clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_degrees = 0;
    float m_start = 0;
};

}  // namespace engine
