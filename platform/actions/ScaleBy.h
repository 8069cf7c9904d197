#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/Geometry.h"

namespace engine {

// Multiplies the node's scale by a factor.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_byX = 1, m_byY = 1;
    float m_startX = 1, m_startY = 1;
};

}  // namespace engine
