#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A rectangle of a texture that a sprite shows. The original size is the
// frame's size before trimming (the sprite's content size); the offset is
// the trimmed rectangle's displacement from the original's centre.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Point& offset, const Size& originalSize);
    // The texture of the file (through the texture cache); null when it
    // cannot be loaded.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);

    Texture2D* getTexture() const { return m_texture.get(); }
    const Rect& getRect() const { return m_rect; }
    bool isRotated() const { return m_rotated; }
    const Point& getOffset() const { return m_offset; }
    const Size& getOriginalSize() const { return m_originalSize; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Point m_offset;
    Size m_originalSize;
};

}  // namespace engine
