/*
 * Passes on m_target, which startWithTarget sets and stop() clears, so the call needs a started
 * action.
 */
#include "platform/actions/CallFuncN.h"

#include "platform/base/WeakSelector.h"

namespace engine {

CallFuncN* CallFuncN::create(const Selector<Node*>& selector) {
    return engine::create<CallFuncN>(selector);
}

bool CallFuncN::init(const Selector<Node*>& selector) {
    m_selector = weakSelector(selector);
    return true;
}

void CallFuncN::update(float) {
    m_selector(m_target);
}

}  // namespace engine
