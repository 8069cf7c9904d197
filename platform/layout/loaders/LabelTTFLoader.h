#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/text/LabelTTF.h"

namespace engine {

// The "labelTTF" kind: a TrueType label ("text", "font", "fontSize",
// "dimensions", "align", "valign").
class LabelTTFLoader : public NodeLoader {
public:
    using NodeType = LabelTTF;

    const char* getKind() const override { return "labelTTF"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
