#pragma once

#include <map>
#include <string>

#include "platform/controls/Control.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/text/LabelTTF.h"

namespace engine {

// A button with a title label and a nine-slice background per state
// (normal, highlighted, disabled, selected; a state without its own falls
// back to normal). A touch that begins inside highlights it (and, with zoom
// on touch down, scales it by 1.1); lifting the finger inside fires
// TouchUpInside. The label and background are children; colour and
// opacity cascade to them. Without a preferred size the button is as large
// as its background's original size or its label, whichever is larger.
class ControlButton : public Control {
public:
    static ControlButton* create();
    static ControlButton* create(Scale9Sprite* background);
    static ControlButton* create(LabelTTF* label, Scale9Sprite* background);
    static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
    bool init() override;
    bool init(LabelTTF* label, Scale9Sprite* background);

    void setTitleForState(const std::string& title, ControlState state);
    std::string getTitleForState(ControlState state) const;
    std::string getCurrentTitle() const { return getTitleForState(getState()); }
    void setTitleColorForState(const Color3B& color, ControlState state);
    Color3B getTitleColorForState(ControlState state) const;
    void setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state);
    void setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state);
    Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
    // The background shown now.
    Scale9Sprite* getBackgroundSprite() const;
    LabelTTF* getTitleLabel() const { return m_label; }

    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    bool getZoomOnTouchDown() const { return m_zoomOnTouchDown; }

    void setHighlighted(bool highlighted) override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

protected:
    ControlButton() = default;
    void needsLayout() override;

private:
    template <class T>
    static T valueForState(const std::map<ControlState, T>& values, ControlState state, T fallback);

    LabelTTF* m_label = nullptr;
    std::map<ControlState, std::string> m_titles;
    std::map<ControlState, Color3B> m_titleColors;
    std::map<ControlState, Scale9Sprite*> m_backgrounds;
    Scale9Sprite* m_shownBackground = nullptr;
    Size m_preferredSize;
    bool m_zoomOnTouchDown = true;
    // Both axes, so a mirrored button (scale -1, 1) stays mirrored.
    Point m_scaleBeforeZoom{1, 1};
    bool m_zoomed = false;
    bool m_pushed = false;
};

}  // namespace engine
