#include "platform/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(const Selector<>& selector) {
    return engine::create<CallFunc>(selector);
}

bool CallFunc::init(const Selector<>& selector) {
    m_selector = selector;
    if (Ref* target = m_selector.targetRef()) target->retain();
    return true;
}

CallFunc::~CallFunc() {
    if (Ref* target = m_selector.targetRef()) target->release();
}

void CallFunc::update(float) {
    m_selector();
}

}  // namespace engine
