#pragma once

#include "platform/layout/NodeLoader.h"
#include "platform/menus/MenuItemFont.h"

namespace engine {

// The "menuItemFont" kind: a menu item showing a text, made from "text",
// "font" and "fontSize"; "enabled".
class MenuItemFontLoader : public NodeLoader {
public:
    using NodeType = MenuItemFont;

    const char* getKind() const override { return "menuItemFont"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
