#pragma once

#include <functional>

#include "platform/base/Selector.h"
#include "platform/base/WeakRef.h"

namespace engine {

// The same call-back without a hold on its target: the copy calls through
// only while the target (when it is an engine object) still lives. Layout
// bindings use it, since their targets are the nodes' own ancestors or the
// reader's owner, and a retained target would never be freed.
template <class... Args>
Selector<Args...> weakSelector(const Selector<Args...>& selector) {
    if (!selector) return selector;
    WeakRef<Ref> target(selector.targetRef());
    bool guarded = selector.targetRef() != nullptr;
    return Selector<Args...>(std::function<void(Args...)>([selector, target, guarded](Args... args) {
        if (guarded && !target.get()) return;
        selector(args...);
    }));
}

}  // namespace engine
