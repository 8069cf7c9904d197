/*
 * Builds sprite frames from a texture or a picture file. The shorter factories end in the full
 * one, which refuses a null texture, so a failed load gives a null frame.
 */
#include "platform/textures/SpriteFrame.h"

#include "platform/textures/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: upright, with no offset and the rectangle's own size as original.
    return createWithTexture(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Point& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    // The caller gets no ownership and must retain the frame to keep it.
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), rect);
}

}  // namespace engine
