/*
 * Wraps a callable that copies of the handle share; handles made separately from the same object
 * and member function still compare equal.
 */
#pragma once

#include <memory>

#include "Model/CallbackBase.h"
#include "Model/CallbackClassPtr.h"

// Shared handle to a callable. Two empty handles are equal; otherwise the
// callables decide.
template <class R, class A>
class CallbackHandler {
public:
    CallbackHandler() = default;
    explicit CallbackHandler(std::shared_ptr<CallbackBase<R, A>> callback)
        : m_callback(std::move(callback)) {}

    // The object is held by plain pointer, so it must outlive the calls made through the handle.
    template <class X, class E>
    CallbackHandler(X* object, R (X::*member)(E*))
        : m_callback(std::make_shared<CallbackClassPtr<X, R, E*, A>>(object, member)) {}

    bool operator==(const CallbackHandler& other) const {
        // One empty and one filled handle give false here, before either pointer is dereferenced.
        if (!m_callback || !other.m_callback) return !m_callback && !other.m_callback;
        return *m_callback == *other.m_callback;
    }

    // An empty handle must not be called; test it with operator bool first.
    R operator()(A argument) const { return (*m_callback)(argument); }
    explicit operator bool() const { return static_cast<bool>(m_callback); }

private:
    std::shared_ptr<CallbackBase<R, A>> m_callback;
};
