/*
 * Makes text menu items. Text, font and size are fixed at creation from the reader's attributes,
 * so setProperty accepts them without acting and handles only the enabled flag itself.
 */
#include "platform/layout/loaders/MenuItemFontLoader.h"

#include "platform/layout/LayoutReader.h"

namespace engine {

Node* MenuItemFontLoader::createNode(Node*, LayoutReader* reader) {
    std::string font = reader->getAttribute("font");
    float size = MenuItemFont::kDefaultFontSize;
    std::string sizeText = reader->getAttribute("fontSize");
    // An empty size keeps the default already in size; one that is present but unreadable means no
    // item at all.
    if (!sizeText.empty() && !LayoutValue::read(sizeText, size)) return nullptr;
    // The selector is empty, so the item starts without a call-back.
    return MenuItemFont::create(reader->getAttribute("text"),
                                font.empty() ? MenuItemFont::kDefaultFontName : font, size, Selector<Ref*>());
}

PropertyStatus MenuItemFontLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                               LayoutReader* reader) {
    if (name == "text" || name == "font" || name == "fontSize") return PropertyStatus::Set;
    auto* item = static_cast<MenuItemFont*>(node);
    if (name == "enabled") return applyValue<bool>(value, [&](bool e) { item->setEnabled(e); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
