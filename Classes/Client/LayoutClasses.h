#pragma once

#include <string>
#include <vector>

#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/NodeLoaderLibrary.h"

// The shared classes that many layouts embed by class name, registered
// once at launch; each screen registers its own page classes when it loads.
class LayoutClasses {
public:
    // Every shared class, in registration order, with the shared loader
    // library unless another is given.
    static void registerAll(engine::NodeLoaderLibrary* library = nullptr);
    // The registered names in registration order.
    static std::vector<std::string> names();

    // Registers class X under a name with a loader of kind Kind (NodeLoader,
    // SpriteLoader or LayerLoader), whose nodes come from X::create().
    template <class X, class Kind>
    static void add(const std::string& name, engine::NodeLoaderLibrary* library = nullptr) {
        if (!library) library = engine::NodeLoaderLibrary::getInstance();
        library->registerNodeLoader(name, engine::create<engine::NodeLoaderFor<X, Kind>>());
    }
};
