#pragma once

#include "Model/CallbackBase.h"

// A member function of X taking one concrete event class E, bound to an
// object. The dispatcher guarantees the event id and hence the class, so the
// argument is converted without a check.
template <class X, class R, class E, class A>
class CallbackClassPtr : public CallbackBase<R, A> {
public:
    using Member = R (X::*)(E);

    CallbackClassPtr(X* object, Member member) : m_object(object), m_member(member) {}

    bool operator==(const CallbackBase<R, A>& other) const override {
        const auto* same = dynamic_cast<const CallbackClassPtr*>(&other);
        return same && same->m_object == m_object && same->m_member == m_member;
    }

    R operator()(A argument) const override { return (m_object->*m_member)(static_cast<E>(argument)); }

private:
    X* m_object;
    Member m_member;
};
