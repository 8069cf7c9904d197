/*
 * Makes a node the visible part of a menu item and zooms the whole item while it is pressed.
 */
#include "platform/menus/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Selector<Ref*>& selector) {
    return engine::create<MenuItemLabel>(label, selector);
}

bool MenuItemLabel::init(Node* label, const Selector<Ref*>& selector) {
    if (!label) return false;
    MenuItem::init(selector);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (!label) return;
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(Point());
    addChild(label);
    // The item takes the label's size, so rect() covers the text.
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    if (!isEnabled()) return;
    // Only the first press records the scale; a repeated call would otherwise record 1.2 and zoom
    // to 1.44.
    if (!isSelected()) m_originalScale = Point(getScaleX(), getScaleY());
    MenuItem::selected();
    setScaleX(m_originalScale.x * 1.2f);
    setScaleY(m_originalScale.y * 1.2f);
}

void MenuItemLabel::unselected() {
    // Without a press there is no recorded scale to restore, and the current one must stay.
    if (!isSelected()) return;
    MenuItem::unselected();
    setScaleX(m_originalScale.x);
    setScaleY(m_originalScale.y);
}

}  // namespace engine
