#pragma once

// An abstract callable on one argument, comparable so that a dispatcher can
// find a registration again.
template <class R, class A>
class CallbackBase {
public:
    virtual ~CallbackBase() = default;
    virtual bool operator==(const CallbackBase& other) const = 0;
    virtual R operator()(A argument) const = 0;
};
