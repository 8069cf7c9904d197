#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/nodes/Sprite.h"

namespace engine {

// The "sprite" kind: node properties plus "frame", "flipX", "flipY".
class SpriteLoader : public NodeLoader {
public:
    using NodeType = Sprite;

    static SpriteLoader* loader();

    const char* getKind() const override { return "sprite"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;

    // A picture named in a layout: a frame of the sprite-frame cache, else
    // the whole of a picture file; null (the texture cache logs "%s not
    // found") when neither exists. Layouts never fail for missing art.
    static SpriteFrame* frameNamed(const std::string& name);
};

}  // namespace engine
