/*
 * Keeps loaders in a map by class name, each held by a RefPtr until it is replaced, unregistered
 * or purged.
 */
#include "platform/layout/NodeLoaderLibrary.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::create() {
    return engine::create<NodeLoaderLibrary>();
}

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    static RefPtr<NodeLoaderLibrary> s_shared = [] {
        NodeLoaderLibrary* library = new NodeLoaderLibrary();
        RefPtr<NodeLoaderLibrary> held(library);
        // The RefPtr has its own reference by now; releasing the one from new leaves the static as
        // sole owner.
        library->release();
        return held;
    }();
    return s_shared.get();
}

void NodeLoaderLibrary::registerNodeLoader(const std::string& className, NodeLoader* loader) {
    // A null loader is ignored and leaves an earlier registration of the name in place.
    if (!loader) return;
    m_loaders[className] = loader;
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    m_loaders.erase(className);
}

NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto found = m_loaders.find(className);
    return found == m_loaders.end() ? nullptr : found->second.get();
}

}  // namespace engine
