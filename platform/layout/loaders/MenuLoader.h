#pragma once

#include "platform/layout/LayerLoader.h"
#include "platform/menus/Menu.h"

namespace engine {

// The "menu" kind: a layer of menu items ("enabled"; items are its child
// elements).
class MenuLoader : public LayerLoader {
public:
    using NodeType = Menu;

    const char* getKind() const override { return "menu"; }
    Node* createNode(Node* parent, LayoutReader* reader) override;
    PropertyStatus setProperty(Node* node, const std::string& name, const std::string& value,
                               LayoutReader* reader) override;
};

}  // namespace engine
