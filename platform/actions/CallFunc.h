#pragma once

#include "platform/actions/Action.h"
#include "platform/base/Selector.h"

namespace engine {

// Calls a function when it runs (instantly).
// The selector's target is held weakly: the action does not keep it alive
// (a call-func kept by a popup and aimed at its screen lets the screen go),
// it is retained only for the length of the call, and once it is deleted
// the call does nothing.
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
};

}  // namespace engine
