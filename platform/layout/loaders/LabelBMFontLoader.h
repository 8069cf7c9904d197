#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/text/LabelBMFont.h"

namespace engine {

// The "labelBMFont" kind: a bitmap-font label ("text", "fnt", "width",
// "align").
class LabelBMFontLoader : public NodeLoader {
public:
    using NodeType = LabelBMFont;

    const char* getKind() const override { return "labelBMFont"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
