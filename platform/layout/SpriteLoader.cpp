/*
 * Makes sprites and handles the picture and flip attributes, leaving other names to NodeLoader.
 * frameNamed also serves the frame keys of timelines.
 */
#include "platform/layout/SpriteLoader.h"

#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {

SpriteLoader* SpriteLoader::loader() {
    return create<SpriteLoader>();
}

Node* SpriteLoader::createNode(Node*, LayoutReader*) {
    return Sprite::create();
}

SpriteFrame* SpriteLoader::frameNamed(const std::string& name) {
    // The frame cache is asked first, so a cached frame wins over a picture file of the same name.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name)) return frame;
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

PropertyStatus SpriteLoader::setProperty(Node* node, const std::string& name, const std::string& value,
                                         LayoutReader* reader) {
    // The cast is unchecked: the node must come from this loader or from one whose class derives
    // from Sprite.
    auto* sprite = static_cast<Sprite*>(node);
    if (name == "frame") {
        if (SpriteFrame* frame = frameNamed(value)) sprite->setDisplayFrame(frame);
        // Set is returned even when no picture was found; the sprite then keeps the frame it had.
        return PropertyStatus::Set;
    }
    if (name == "flipX") return applyValue<bool>(value, [&](bool flip) { sprite->setFlipX(flip); });
    if (name == "flipY") return applyValue<bool>(value, [&](bool flip) { sprite->setFlipY(flip); });
    return NodeLoader::setProperty(node, name, value, reader);
}

}  // namespace engine
