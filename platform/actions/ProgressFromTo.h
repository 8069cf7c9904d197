#pragma once

#include "platform/actions/ActionInterval.h"

namespace engine {

// Moves a progress timer's percentage from one value to another (on other
// nodes it only takes time).
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    void update(float t) override;
    Action* reverse() const override;

private:
    float m_from = 0;
    float m_to = 100;
};

}  // namespace engine
