#include "platform/nodes/Scale9Sprite.h"

#include "platform/base/Log.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {
namespace {
SpriteFrame* wholeFileFrame(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return nullptr;
    Size size = texture->getContentSize();
    return SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

SpriteFrame* namedFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) log("%s not found", name.c_str());
    return frame;
}
}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    return engine::create<Scale9Sprite>();
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName) {
    return createWithSpriteFrame(wholeFileFrame(fileName));
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& rect, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrame::create(fileName, rect), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWithSpriteFrame(frame, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return createWith<Scale9Sprite>(
        [&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(namedFrame(name));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(namedFrame(name), capInsets);
}

bool Scale9Sprite::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return false;
    init();
    m_capInsets = capInsets;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    m_frame = frame;
    if (frame) setContentSize(frame->getOriginalSize());
}

Size Scale9Sprite::getOriginalSize() const {
    return m_frame ? m_frame->getOriginalSize() : Size();
}

}  // namespace engine
