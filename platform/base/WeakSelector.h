#pragma once

#include <functional>

#include "platform/base/RefPtr.h"
#include "platform/base/Selector.h"
#include "platform/base/WeakRef.h"

namespace engine {

// The same call-back without a hold on its target: the copy calls through
// only while the target (when it is an engine object) still lives, and
// keeps it alive for the length of the call, so a handler that makes its
// own screen go away finishes safely. Handlers of buttons and menu items
// (bound in layouts or in code) and call-func actions are held this way:
// their targets are the screens that own them, and a retained target
// would never be freed.
template <class... Args>
Selector<Args...> weakSelector(const Selector<Args...>& selector) {
    if (!selector || !selector.targetRef()) return selector;
    WeakRef<Ref> target(selector.targetRef());
    return Selector<Args...>(std::function<void(Args...)>([selector, target](Args... args) {
        RefPtr<Ref> hold(target.get());
        if (!hold) return;
        selector(args...);
    }));
}

}  // namespace engine
