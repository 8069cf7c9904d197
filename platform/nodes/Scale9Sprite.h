#pragma once

#include <string>

#include "platform/nodes/Node.h"
#include "platform/textures/SpriteFrame.h"

namespace engine {

// A picture stretched by nine slices: the corners keep their size, the
// edges and centre stretch to the preferred size, which is the content
// size. Cap insets of zero split the picture in equal thirds. Creating from
// a missing file or frame gives null.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& fileName);
    static Scale9Sprite* create(const std::string& fileName, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const;
    void setCapInsets(const Rect& insets) { m_capInsets = insets; }
    const Rect& getCapInsets() const { return m_capInsets; }

    // The nine slices over the content size (corners shrink only when the
    // size is smaller than two of them); a placeholder box when the
    // picture cannot be shown.
    void draw(Canvas& canvas) override;

protected:
    Scale9Sprite() = default;

private:
    RefPtr<SpriteFrame> m_frame;
    Rect m_capInsets;
};

}  // namespace engine
