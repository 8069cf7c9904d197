#pragma once

#include "platform/actions/Action.h"
#include "platform/base/Selector.h"

namespace engine {

// Calls a function with the node that runs it and a data pointer given at
// creation (instantly); the data is not owned. The selector's target is not
// kept alive by the action, only for the length of the call; once it is
// deleted the call does nothing.
class CallFuncND : public Action {
public:
    static CallFuncND* create(const Selector<Node*, void*>& selector, void* data);
    template <class Object, class Class>
    static CallFuncND* create(Object* target, void (Class::*method)(Node*, void*), void* data) {
        return create(Selector<Node*, void*>(target, method), data);
    }
    bool init(const Selector<Node*, void*>& selector, void* data);

    void update(float t) override;

private:
    Selector<Node*, void*> m_selector;
    void* m_data = nullptr;
};

}  // namespace engine
