/*
 * Declares an interval action that stores nothing beyond its duration, because both ends of the
 * fade are fixed.
 */
#pragma once

#include "platform/actions/ActionInterval.h"

namespace engine {

// Opacity from 0 to 255.
class FadeIn : public ActionInterval {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
    Action* reverse() const override;
};

}  // namespace engine
