#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/nodes/ParticleSystem.h"

namespace engine {

// The "particleSystem" kind ("file", "autoRemove"). A missing file leaves
// an empty emitter.
class ParticleSystemLoader : public NodeLoader {
public:
    using NodeType = ParticleSystem;

    const char* getKind() const override { return "particleSystem"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
