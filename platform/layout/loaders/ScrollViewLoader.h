#pragma once

#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"

namespace engine {

// The "scrollView" kind ("viewSize", "direction", "bounceable",
// "touchPriority"): its one child element becomes its container, the view's
// direct child, whose size is the content size.
class ScrollViewLoader : public LayerLoader {
public:
    using NodeType = ScrollView;

    const char* getKind() const override { return "scrollView"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
    void addChildNode(Node* node, Node* child, int zOrder) override;
    int getMaxChildren() const override { return 1; }
};

}  // namespace engine
