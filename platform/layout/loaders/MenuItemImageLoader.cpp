#include "platform/layout/loaders/MenuItemImageLoader.h"

#include "platform/layout/LayoutReader.h"
#include "platform/layout/SpriteLoader.h"

namespace engine {
namespace {

// A picture of the item; an empty sprite for a missing normal picture, so
// that the item still exists and takes touches over its size.
Sprite* picture(const std::string& name, bool required) {
    if (name.empty()) return required ? Sprite::create() : nullptr;
    SpriteFrame* frame = SpriteLoader::frameNamed(name);
    if (frame) return Sprite::createWithSpriteFrame(frame);
    return required ? Sprite::create() : nullptr;
}

}  // namespace

Node* MenuItemImageLoader::createNode(Node*, LayoutReader* reader) {
    Sprite* normal = picture(reader->getAttribute("normal"), true);
    Sprite* selected = picture(reader->getAttribute("selected"), false);
    Sprite* disabled = picture(reader->getAttribute("disabled"), false);
    return createWith<MenuItemImage>([&](MenuItemImage* item) {
        return item->MenuItemSprite::init(normal, selected, disabled, Selector<Ref*>());
    });
}

PropertyStatus MenuItemImageLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                                LayoutReader* reader) {
    if (name == "normal" || name == "selected" || name == "disabled") return PropertyStatus::Set;
    auto* item = static_cast<MenuItemImage*>(node);
    if (name == "enabled") return applyValue<bool>(value, [&](bool e) { item->setEnabled(e); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
