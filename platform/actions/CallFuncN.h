#pragma once

#include "platform/actions/Action.h"
#include "platform/base/Selector.h"

namespace engine {

// Calls a function with the node that runs it (instantly). The selector's
// target is not kept alive by the action, only for the length of the call:
// a call-func held by a popup and aimed at its screen lets the screen go;
// once the target is deleted the call does nothing.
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
};

}  // namespace engine
