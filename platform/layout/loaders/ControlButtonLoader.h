#pragma once

#include "platform/controls/ControlButton.h"
#include "platform/layout/NodeLoader.h"

namespace engine {

// The "button" kind: a control button ("title", "font", "fontSize",
// "titleColor", the state backgrounds "normal", "highlighted", "disabled",
// "selected", "preferredSize", "zoomOnTouchDown", "enabled", "touchPriority").
class ControlButtonLoader : public NodeLoader {
public:
    using NodeType = ControlButton;

    const char* getKind() const override { return "button"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
