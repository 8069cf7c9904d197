/*
 * Declares the counterpart of FadeIn, which likewise needs no start value because neither end
 * depends on the node.
 */
#pragma once

#include "platform/actions/ActionInterval.h"

namespace engine {

// Opacity from 255 to 0.
class FadeOut : public ActionInterval {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float t) override;
    Action* reverse() const override;
};

}  // namespace engine
