#pragma once

#include "platform/actions/ActionEase.h"

namespace engine {

// Slow at both ends: the first half follows (2t)^rate / 2, the second half
// mirrors it.
class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);
    Action* reverse() const override;
    float getRate() const { return m_rate; }

protected:
    float ease(float t) const override;

private:
    float m_rate = 2;
};

}  // namespace engine
