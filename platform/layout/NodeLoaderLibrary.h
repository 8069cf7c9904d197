#pragma once

#include <map>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/NodeLoader.h"

namespace engine {

// Loaders by class name, through which layouts embed the game's classes.
// The shared library (getInstance) serves every reader that is not given
// one of its own. Registering a name again replaces its loader.
class NodeLoaderLibrary : public Ref {
public:
    // A new empty library of its own.
    static NodeLoaderLibrary* create();
    // The shared library; lives for the process.
    static NodeLoaderLibrary* getInstance();

    bool init() { return true; }

    void registerNodeLoader(const std::string& className, NodeLoader* loader);
    void unregisterNodeLoader(const std::string& className);
    // Null when the name is not registered.
    NodeLoader* getNodeLoader(const std::string& className) const;
    size_t size() const { return m_loaders.size(); }
    void purge() { m_loaders.clear(); }

    // Tests: empties the library.
    void reset() { purge(); }

private:
    std::map<std::string, RefPtr<NodeLoader>> m_loaders;
};

}  // namespace engine
