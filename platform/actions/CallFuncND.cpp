#include "platform/actions/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(const Selector<Node*, void*>& selector, void* data) {
    return engine::create<CallFuncND>(selector, data);
}

bool CallFuncND::init(const Selector<Node*, void*>& selector, void* data) {
    m_selector = selector;
    m_data = data;
    m_targetHold = m_selector.targetRef();
    return true;
}

void CallFuncND::update(float) {
    m_selector(m_target, m_data);
}

}  // namespace engine
