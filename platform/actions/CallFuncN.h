#pragma once

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"

namespace engine {

// Calls a function with the node that runs it (instantly). The selector's
// target is retained for as long as the action exists.
class CallFuncN : public Action {
public:
    static CallFuncN* create(const Selector<Node*>& selector);
    template <class Object, class Class>
    static CallFuncN* create(Object* target, void (Class::*method)(Node*)) {
        return create(Selector<Node*>(target, method));
    }
    bool init(const Selector<Node*>& selector);

    void update(float t) override;

private:
    Selector<Node*> m_selector;
    RefPtr<Ref> m_targetHold;
};

}  // namespace engine
