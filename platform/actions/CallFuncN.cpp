#include "platform/actions/CallFuncN.h"

namespace engine {

CallFuncN* CallFuncN::create(const Selector<Node*>& selector) {
    return engine::create<CallFuncN>(selector);
}

bool CallFuncN::init(const Selector<Node*>& selector) {
    m_selector = selector;
    if (Ref* target = m_selector.targetRef()) target->retain();
    return true;
}

CallFuncN::~CallFuncN() {
    if (Ref* target = m_selector.targetRef()) target->release();
}

void CallFuncN::update(float) {
    m_selector(m_target);
}

}  // namespace engine
