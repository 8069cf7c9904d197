/*
 * Counts references in the object and signals its deletion to weak handles through a shared slot.
 */
#include "platform/base/Ref.h"

#include "platform/base/AutoreleasePool.h"

namespace engine {

Ref::~Ref() {
    // Handles co-own the slot, so it outlives the object and then reads null.
    if (m_weakSlot) *m_weakSlot = nullptr;
}

void Ref::retain() {
    ++m_referenceCount;
}

void Ref::release() {
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

const std::shared_ptr<Ref*>& Ref::weakSlot() {
    if (!m_weakSlot) m_weakSlot = std::make_shared<Ref*>(this);
    return m_weakSlot;
}

}  // namespace engine
