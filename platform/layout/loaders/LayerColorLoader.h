#pragma once

#include "platform/layout/LayerLoader.h"
#include "platform/nodes/LayerColor.h"

namespace engine {

// The "layerColor" kind: a layer of one colour ("color", "opacity"; see
// Resources/README, "Layout files").
class LayerColorLoader : public LayerLoader {
public:
    using NodeType = LayerColor;

    const char* getKind() const override { return "layerColor"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
};

}  // namespace engine
