#include "platform/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const Selector<>& selector) {
    return engine::create<CallFunc>(selector);
}

bool CallFunc::init(const Selector<>& selector) {
    m_selector = selector;
    m_targetHold = m_selector.targetRef();
    return true;
}

void CallFunc::update(float) {
    m_selector();
}

}  // namespace engine
