/*
 * Hands the running node and the stored pointer to the selector; the pointed-to data must stay
 * valid until the call.
 */
#include "platform/actions/CallFuncND.h"

#include "platform/base/WeakSelector.h"

namespace engine {

CallFuncND* CallFuncND::create(const Selector<Node*, void*>& selector, void* data) {
    return engine::create<CallFuncND>(selector, data);
}

bool CallFuncND::init(const Selector<Node*, void*>& selector, void* data) {
    m_selector = weakSelector(selector);
    m_data = data;
    return true;
}

void CallFuncND::update(float) {
    m_selector(m_target, m_data);
}

}  // namespace engine
