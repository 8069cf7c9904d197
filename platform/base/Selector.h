#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/base/Ref.h"

namespace engine {

// A call-back bound to an object: a member function of a target, or a plain
// function. Two selectors are equal when they name the same target and the
// same member function, so unschedule(selector(this, &X::onTimer)) finds the
// timer that schedule(selector(this, &X::onTimer)) made. A function selector
// is equal only to its own copies.
template <class... Args>
class Selector {
public:
    Selector() = default;

    template <class Object, class Class>
    Selector(Object* target, void (Class::*method)(Args...)) : m_target(target) {
        static_assert(std::is_base_of<Class, Object>::value, "the method must belong to the target");
        static_assert(sizeof(method) <= sizeof(m_key), "member pointer too large");
        std::memcpy(m_key.data(), &method, sizeof(method));
        if constexpr (std::is_base_of<Ref, Object>::value) m_ref = target;
        Class* object = target;
        m_call = [object, method](Args... args) { (object->*method)(args...); };
    }

    explicit Selector(std::function<void(Args...)> function) : m_call(std::move(function)) {
        static unsigned long s_nextId = 0;
        unsigned long id = ++s_nextId;
        std::memcpy(m_key.data(), &id, sizeof(id));
    }

    void operator()(Args... args) const {
        if (m_call) m_call(args...);
    }
    explicit operator bool() const { return static_cast<bool>(m_call); }

    // The object called, if any; the engine retains it where a call-back
    // may come after its owner has let go (asynchronous loads).
    const void* target() const { return m_target; }
    Ref* targetRef() const { return m_ref; }

    bool operator==(const Selector& other) const {
        return m_target == other.m_target && m_key == other.m_key;
    }
    bool operator!=(const Selector& other) const { return !(*this == other); }

private:
    const void* m_target = nullptr;
    Ref* m_ref = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> m_key{};
    std::function<void(Args...)> m_call;
};

// selector(this, &X::onFoo) with the argument types taken from the method.
template <class Object, class Class, class... Args>
Selector<Args...> selector(Object* target, void (Class::*method)(Args...)) {
    return Selector<Args...>(target, method);
}

}  // namespace engine
