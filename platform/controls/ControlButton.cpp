/*
 * Keeps a title, a colour and a background per control state and shows the set that fits the
 * current one. Setters for these store the value and call needsLayout(), which recomputes text,
 * colour, visible background, size and positions; the flag setters in Control reach it through the
 * virtual call. Touch callbacks drive the highlight and raise control events: m_pushed spans a
 * touch from its accepted start to its end or cancel, while the highlight follows whether the
 * finger is inside.
 */
#include "platform/controls/ControlButton.h"

#include <algorithm>

namespace engine {

ControlButton* ControlButton::create() {
    return engine::create<ControlButton>();
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    return create(LabelTTF::create("", "Arial", 30), background);
}

ControlButton* ControlButton::create(LabelTTF* label, Scale9Sprite* background) {
    return engine::create<ControlButton>(label, background);
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName, float fontSize) {
    return create(LabelTTF::create(title, fontName, fontSize), Scale9Sprite::create());
}

bool ControlButton::init() {
    return init(LabelTTF::create("", "Arial", 30), Scale9Sprite::create());
}

bool ControlButton::init(LabelTTF* label, Scale9Sprite* background) {
    // A null label fails init, so create() returns null; a null background is accepted.
    if (!label) return false;
    Control::init();
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    m_label = label;
    addChild(label, 1);
    // Stored before the first layout, which writes title and colour back to the label; without
    // these entries it would blank the text and turn it white.
    m_titles[ControlState::Normal] = label->getString();
    m_titleColors[ControlState::Normal] = label->getColor();
    if (background) setBackgroundSpriteForState(background, ControlState::Normal);
    needsLayout();
    return true;
}

template <class T>
T ControlButton::valueForState(const std::map<ControlState, T>& values, ControlState state, T fallback) {
    // A stored value wins even when it is an empty string; Normal's value stands in just for a
    // state with no entry.
    auto found = values.find(state);
    if (found != values.end()) return found->second;
    found = values.find(ControlState::Normal);
    return found != values.end() ? found->second : fallback;
}

void ControlButton::setTitleForState(const std::string& title, ControlState state) {
    m_titles[state] = title;
    needsLayout();
}

std::string ControlButton::getTitleForState(ControlState state) const {
    return valueForState<std::string>(m_titles, state, "");
}

void ControlButton::setTitleColorForState(const Color3B& color, ControlState state) {
    m_titleColors[state] = color;
    needsLayout();
}

Color3B ControlButton::getTitleColorForState(ControlState state) const {
    return valueForState<Color3B>(m_titleColors, state, Color3B::white());
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, ControlState state) {
    auto found = m_backgrounds.find(state);
    if (found != m_backgrounds.end()) {
        // removeChild() may free the sprite, so the shown pointer is dropped first; needsLayout()
        // picks a new one below.
        if (found->second == m_shownBackground) m_shownBackground = nullptr;
        removeChild(found->second, true);
        m_backgrounds.erase(found);
    }
    // Passing null thus removes the state's own background, and the state falls back to Normal's.
    if (sprite) {
        m_backgrounds[state] = sprite;
        addChild(sprite, 0);
    }
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, ControlState state) {
    setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(frame), state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(ControlState state) const {
    return valueForState<Scale9Sprite*>(m_backgrounds, state, nullptr);
}

Scale9Sprite* ControlButton::getBackgroundSprite() const {
    return m_shownBackground;
}

void ControlButton::setPreferredSize(const Size& size) {
    m_preferredSize = size;
    needsLayout();
}

void ControlButton::needsLayout() {
    // Covers calls made before init() has set the label.
    if (!m_label) return;
    m_label->setString(getCurrentTitle());
    m_label->setColor(getTitleColorForState(getState()));
    m_shownBackground = getBackgroundSpriteForState(getState());
    Size size = m_preferredSize;
    // One non-positive side discards the whole preferred size: (200, 0) with an 80x40 background
    // and a 120x30 label gives 120x40.
    if (size.width <= 0 || size.height <= 0) {
        Size original = m_shownBackground ? m_shownBackground->getOriginalSize() : Size();
        size = Size(std::max(original.width, m_label->getContentSize().width),
                    std::max(original.height, m_label->getContentSize().height));
    }
    setContentSize(size);
    Point centre(size.width / 2, size.height / 2);
    m_label->setPosition(centre);
    for (auto& entry : m_backgrounds) {
        entry.second->setVisible(entry.second == m_shownBackground);
        entry.second->setPreferredSize(size);
        entry.second->setPosition(centre);
    }
}

void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    bool zoom = highlighted && m_zoomOnTouchDown && isEnabled();
    // Repeated calls stop here, so the saved scale stays the unzoomed one and the factor is not
    // applied twice. From (-1, 1) the zoom gives (-1.1, 1.1), and its end restores (-1, 1).
    if (zoom == m_zoomed) return;
    if (zoom) m_scaleBeforeZoom = Point(getScaleX(), getScaleY());
    float factor = zoom ? 1.1f : 1.0f;
    setScaleX(m_scaleBeforeZoom.x * factor);
    setScaleY(m_scaleBeforeZoom.y * factor);
    m_zoomed = zoom;
}

bool ControlButton::onTouchBegan(Touch* touch) {
    if (!acceptsTouches() || !isTouchInside(touch)) return false;
    m_pushed = true;
    setHighlighted(true);
    sendActionsForControlEvents(ControlEvent::TouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    if (!m_pushed || !acceptsTouches()) return;
    bool inside = isTouchInside(touch);
    // The highlight flag records where the finger last was, so crossing the edge raises DragEnter
    // or DragExit once, and further moves on the same side raise DragInside or DragOutside.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(ControlEvent::DragEnter);
    } else if (!inside && isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(ControlEvent::DragExit);
    } else {
        sendActionsForControlEvents(inside ? ControlEvent::DragInside : ControlEvent::DragOutside);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    if (!m_pushed) return;
    m_pushed = false;
    // Highlight and zoom are undone before the hit test and the event, so handlers see the button
    // at its saved scale.
    setHighlighted(false);
    // A button disabled or hidden during the touch reports TouchUpOutside even with the finger
    // inside.
    bool inside = isTouchInside(touch) && acceptsTouches();
    sendActionsForControlEvents(inside ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*) {
    m_pushed = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvent::TouchCancel);
}

}  // namespace engine
