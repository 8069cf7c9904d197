#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/menus/MenuItemImage.h"

namespace engine {

// The "menuItemImage" kind: a menu item of pictures, made from "normal" and
// the optional "selected" and "disabled" (frame names or files); "enabled".
class MenuItemImageLoader : public NodeLoader {
public:
    using NodeType = MenuItemImage;

    const char* getKind() const override { return "menuItemImage"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
