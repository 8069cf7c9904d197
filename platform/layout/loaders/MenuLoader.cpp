/*
 * Makes an empty menu whose items are added later as children; only the enabled flag is handled
 * here, and the rest goes to LayerLoader, not straight to NodeLoader.
 */
#include "platform/layout/loaders/MenuLoader.h"

namespace engine {

Node* MenuLoader::createNode(Node*, LayoutReader*) {
    return Menu::create();
}

PropertyStatus MenuLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                       LayoutReader* reader) {
    auto* menu = static_cast<Menu*>(node);
    if (name == "enabled") return applyValue<bool>(value, [&](bool e) { menu->setEnabled(e); });
    return LayerLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
