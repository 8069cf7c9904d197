/*
 * Shows a rectangle of a texture, taken from a file, a texture or a sheet's frame. The factories
 * lead through the initWith methods to either setTextureRect() or setDisplayFrame(), and both of
 * these set the rectangle, its rotation and the content size together. A null texture or frame
 * makes the initialisation return false. draw() works from that stored state alone and falls back
 * to a labelled box when the canvas cannot show the picture.
 */
#include "platform/nodes/Sprite.h"

#include "platform/base/Log.h"
#include "platform/draw/Canvas.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace engine {

Sprite* Sprite::create() {
    return engine::create<Sprite>();
}

Sprite* Sprite::create(const std::string& fileName) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithFile(fileName, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWith<Sprite>([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    return initWithTexture(TextureCache::getInstance()->addImage(fileName));
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
    return initWithTexture(TextureCache::getInstance()->addImage(fileName), rect);
}

// A file that failed to load arrives here as a null texture, so the file variants need no check of
// their own.
bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    Size size = texture->getContentSize();
    return initWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return false;
    // init() is virtual, so a derived class's override runs here as well, before the texture and
    // rectangle are set.
    init();
    m_texture = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    init();
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
    if (!frame) log("%s not found", name.c_str());
    // The null of a missing name is passed on after the log, and initWithSpriteFrame() turns it
    // into false.
    return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
    m_texture = texture;
    // Clearing the texture keeps the old rectangle and content size, so the node's layout stays;
    // draw() then paints nothing.
    if (!texture) return;
    Size size = texture->getContentSize();
    setTextureRect(Rect(0, 0, size.width, size.height));
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The rectangle is what the texture holds and the untrimmed size is what layout sees. They differ
// for trimmed frames: a 40 by 30 rectangle cut from a 64 by 64 picture gives a content size of 64
// by 64.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    m_rect = rect;
    m_rectRotated = rotated;
    setContentSize(untrimmedSize);
}

// Null is ignored and the sprite keeps showing what it had.
void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    m_texture = frame->getTexture();
    m_frameOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// The content size is handed over as the original size, so a size changed by setContentSize() goes
// into the new frame too.
SpriteFrame* Sprite::displayFrame() const {
    return SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_frameOffset,
                                          getContentSize());
}

void Sprite::draw(Canvas& canvas) {
    // A texture without a path is skipped entirely, with no placeholder either.
    if (!m_texture || m_texture->getPath().empty()) return;
    // Content of 64 by 64, a 40 by 30 rectangle and an offset of (2, -3) put the picture at x = 12
    // + 2 = 14 and y = 17 - 3 = 14.
    const Size& size = getContentSize();
    // A trimmed rectangle sits at its offset from the untrimmed centre.
    Rect dest((size.width - m_rect.size.width) / 2 + m_frameOffset.x,
              (size.height - m_rect.size.height) / 2 + m_frameOffset.y, m_rect.size.width,
              m_rect.size.height);
    // The destination factor alone decides; the source factor is not looked at.
    bool additive = m_blendFunc.dst == BlendFunc::ONE;
    if (canvas.drawTexture(m_texture.get(), m_rect, m_rectRotated, dest, m_flipX, m_flipY,
                           getDisplayedColor(), getDisplayedOpacity(), additive)) {
        return;
    }
    const std::string& path = m_texture->getPath();
    // The box fills the untrimmed content size, not the trimmed rectangle. Its label is the part
    // after the last slash, or the whole path if there is none.
    canvas.drawPlaceholder(Rect(0, 0, size.width, size.height), path.substr(path.find_last_of('/') + 1),
                           getDisplayedOpacity());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Offset, rotation and original size are not compared, so two frames over the same rectangle
    // of one texture count as the same.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect;
}

}  // namespace engine
