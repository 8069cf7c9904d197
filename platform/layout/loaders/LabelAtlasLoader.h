#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/text/LabelAtlas.h"

namespace engine {

// The "labelAtlas" kind: a character-atlas label, made from "charMap",
// "itemSize" and "startChar" (a character, "0" unless given); "text".
class LabelAtlasLoader : public NodeLoader {
public:
    using NodeType = LabelAtlas;

    const char* getKind() const override { return "labelAtlas"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
