#pragma once

#include "platform/actions/ScaleTo.h"

namespace engine {

// Multiplies the node's scale by a factor: a scale to the product, taken
// when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    Action* reverse() const override;

private:
    float m_byX = 1, m_byY = 1;
};

}  // namespace engine
