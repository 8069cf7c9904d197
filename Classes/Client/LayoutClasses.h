#pragma once

#include <string>
#include <vector>

namespace engine {
class NodeLoaderLibrary;
}

// The shared classes that many layouts embed by class name, registered
// once at launch; each screen registers its own page classes when it loads.
class LayoutClasses {
public:
    // Every shared class, in registration order, with the shared loader
    // library unless another is given.
    static void registerAll(engine::NodeLoaderLibrary* library = nullptr);
    // The registered names in registration order.
    static std::vector<std::string> names();
};
