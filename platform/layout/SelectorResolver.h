#pragma once

#include <string>

#include "platform/base/Selector.h"

namespace engine {

// A class that handles the buttons of a layout. For every control button
// and menu item with a "selector" attribute the reader asks the selector
// target (the root of the element's own layout, or the owner) for the
// handler of that name: a member function taking the sender. An empty
// selector means "not mine"; the reader logs it and leaves the button
// without a handler. Bound handlers do not keep their target alive: a
// handler whose target has been deleted is not called.
class SelectorResolver {
public:
    virtual ~SelectorResolver() = default;
    virtual Selector<Ref*> resolveMenuItemSelector(Ref* target, const std::string& selectorName) {
        (void)target;
        (void)selectorName;
        return {};
    }
    virtual Selector<Ref*> resolveControlSelector(Ref* target, const std::string& selectorName) {
        (void)target;
        (void)selectorName;
        return {};
    }
};

}  // namespace engine
