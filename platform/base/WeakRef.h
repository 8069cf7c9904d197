#pragma once

#include <memory>

#include "platform/base/Ref.h"

namespace engine {

// A handle that does not own: get() gives the object while it lives and null
// after it is deleted. For statics that must not keep an object alive.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { reset(object); }

    void reset(T* object = nullptr) {
        m_slot = object ? object->weakSlot() : nullptr;
        m_object = object;
    }
    T* get() const { return m_slot && *m_slot ? m_object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<Ref*> m_slot;
    T* m_object = nullptr;
};

}  // namespace engine
