#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/nodes/ProgressTimer.h"

namespace engine {

// The "progressTimer" kind ("frame", "type" bar or radial, "midpoint",
// "barChangeRate", "percentage", "reverse").
class ProgressTimerLoader : public NodeLoader {
public:
    using NodeType = ProgressTimer;

    const char* getKind() const override { return "progressTimer"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
