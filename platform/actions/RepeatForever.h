#pragma once

#include "platform/actions/ActionInterval.h"
#include "platform/base/RefPtr.h"

namespace engine {

// Runs an action again and again; time left over at the end of one round
// counts towards the next. Never done; stop it by tag or with the node.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    Action* reverse() const override;
    ActionInterval* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<ActionInterval> m_inner;
};

}  // namespace engine
