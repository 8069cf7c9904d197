#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/nodes/Scale9Sprite.h"

namespace engine {

// The "scale9" kind: a nine-slice picture ("frame", "capInsets",
// "preferredSize").
class Scale9SpriteLoader : public NodeLoader {
public:
    using NodeType = Scale9Sprite;

    const char* getKind() const override { return "scale9"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
