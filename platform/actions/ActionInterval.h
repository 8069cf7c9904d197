#pragma once

#include "platform/actions/Action.h"

namespace engine {

// An action spread over a duration. Elapsed time counts from the first step
// after the action is run, so at a fixed dt an action of d seconds ends on
// frame ceil(d / dt) (times in double precision, a microsecond of
// tolerance). A zero duration ends on its first step.
class ActionInterval : public Action {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);

    double m_elapsed = 0;
};

}  // namespace engine
