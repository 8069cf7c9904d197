#pragma once

#include <string>

#include "platform/nodes/Node.h"
#include "platform/textures/SpriteFrame.h"
#include "platform/textures/Texture2D.h"

namespace engine {

// A picture: a rectangle of a texture. Its content size is the rectangle's
// size (a frame's original size for frames from a sheet). Creating from a
// missing file or frame name gives null.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithFile(const std::string& fileName, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // The whole texture becomes the rectangle.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture.get(); }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    void setDisplayFrame(SpriteFrame* frame);
    // A new frame of what the sprite shows now.
    SpriteFrame* displayFrame() const;
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    void setFlipX(bool flip) { m_flipX = flip; }
    void setFlipY(bool flip) { m_flipY = flip; }
    bool isFlipX() const { return m_flipX; }
    bool isFlipY() const { return m_flipY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }

    // The picture, or a placeholder box with the picture's name when its
    // file cannot be shown.
    void draw(Canvas& canvas) override;

protected:
    Sprite() = default;
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rectRotated = false;
    Point m_frameOffset;
    bool m_flipX = false;
    bool m_flipY = false;
    BlendFunc m_blendFunc;
};

}  // namespace engine
