#include "platform/actions/CallFuncND.h"

namespace engine {

CallFuncND* CallFuncND::create(const Selector<Node*, void*>& selector, void* data) {
    return engine::create<CallFuncND>(selector, data);
}

bool CallFuncND::init(const Selector<Node*, void*>& selector, void* data) {
    m_selector = selector;
    m_data = data;
    if (Ref* target = m_selector.targetRef()) target->retain();
    return true;
}

CallFuncND::~CallFuncND() {
    if (Ref* target = m_selector.targetRef()) target->release();
}

void CallFuncND::update(float) {
    m_selector(m_target, m_data);
}

}  // namespace engine
