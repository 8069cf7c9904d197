#include "platform/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const Selector<Node*>& selector) {
    return engine::create<CallFuncN>(selector);
}

bool CallFuncN::init(const Selector<Node*>& selector) {
    m_selector = selector;
    m_targetHold = m_selector.targetRef();
    return true;
}

void CallFuncN::update(float) {
    m_selector(m_target);
}

}  // namespace engine
