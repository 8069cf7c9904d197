/*
 * Makes an emitter with room for no particles, which the "file" attribute then initialises in
 * place. Other names go to NodeLoader, apart from the flag for removal on finish.
 */
#include "platform/layout/loaders/ParticleSystemLoader.h"

namespace engine {

Node* ParticleSystemLoader::createNode(Node*, LayoutReader*) {
    return ParticleSystem::createWithTotalParticles(0);
}

PropertyStatus ParticleSystemLoader::setProperty(Node* node, const std::string& name,
                                                 const std::string& value, LayoutReader* reader) {
    auto* particles = static_cast<ParticleSystem*>(node);
    if (name == "file") {
        // initWithFile logs "%s not found" for a missing file; the emitter
        // stays empty.
        particles->initWithFile(value);
        // The result of loading is not looked at: a missing file counts as set, so the layout goes
        // on with an empty emitter.
        return PropertyStatus::Set;
    }
    if (name == "autoRemove")
        return applyValue<bool>(value, [&](bool r) { particles->setAutoRemoveOnFinish(r); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
