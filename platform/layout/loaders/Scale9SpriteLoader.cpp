/*
 * Makes nine-slice sprites and applies picture, insets and size from attributes, passing other
 * names to NodeLoader.
 */
#include "platform/layout/loaders/Scale9SpriteLoader.h"

#include "platform/layout/SpriteLoader.h"

namespace engine {

Node* Scale9SpriteLoader::createNode(Node*, LayoutReader*) {
    return Scale9Sprite::create();
}

PropertyStatus Scale9SpriteLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                               LayoutReader* reader) {
    auto* sprite = static_cast<Scale9Sprite*>(node);
    if (name == "frame") {
        // Saved before the frame changes and put back after, so a "preferredSize" of 120 by 40
        // read before "frame" survives the change. With both sides zero nothing is put back, and
        // the size is what setSpriteFrame leaves.
        Size preferred = sprite->getPreferredSize();
        if (SpriteFrame* frame = SpriteLoader::frameNamed(value)) sprite->setSpriteFrame(frame);
        if (preferred.width > 0 || preferred.height > 0) sprite->setPreferredSize(preferred);
        return PropertyStatus::Set;
    }
    if (name == "capInsets") return applyValue<Rect>(value, [&](const Rect& r) { sprite->setCapInsets(r); });
    if (name == "preferredSize")
        return applyValue<Size>(value, [&](const Size& s) { sprite->setPreferredSize(s); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
