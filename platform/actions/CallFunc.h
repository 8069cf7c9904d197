#pragma once

#include "platform/actions/Action.h"
#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"

namespace engine {

// Calls a function when it runs (instantly). The selector's target is
// retained for as long as the action exists.
class CallFunc : public Action {
public:
    static CallFunc* create(const Selector<>& selector);
    template <class Object, class Class>
    static CallFunc* create(Object* target, void (Class::*method)()) {
        return create(Selector<>(target, method));
    }
    bool init(const Selector<>& selector);

    void update(float t) override;

private:
    Selector<> m_selector;
    RefPtr<Ref> m_targetHold;
};

}  // namespace engine
