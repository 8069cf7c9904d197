/*
 * Makes the selector weak in init and calls it from update, once for each step of the action.
 */
#include "platform/actions/CallFunc.h"

#include "platform/base/WeakSelector.h"

namespace engine {

CallFunc* CallFunc::create(const Selector<>& selector) {
    return engine::create<CallFunc>(selector);
}

bool CallFunc::init(const Selector<>& selector) {
    m_selector = weakSelector(selector);
    return true;
}

void CallFunc::update(float) {
    m_selector();
}

}  // namespace engine
