/*
 * Declares the loader that ties the element name "layer" to the Layer class; the reader compares
 * getKind with the element name before it accepts a custom class.
 */
#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/nodes/Layer.h"

namespace engine {

// The "layer" kind: node properties plus "touchEnabled", "touchPriority",
// "keypadEnabled".
class LayerLoader : public NodeLoader {
public:
    using NodeType = Layer;

    static LayerLoader* loader();

    const char* getKind() const override { return "layer"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
