#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"

namespace engine {

// Runs an action with its time bent by an easing curve.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

protected:
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> m_inner;
};

}  // namespace engine
