/*
 * Shows one of up to three child pictures according to the item's enabled and selected state. The
 * setters swap children through replaceImage(), and each change of picture or state ends in
 * updateImagesVisibility(), which works out the visible one afresh.
 */
#include "platform/menus/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Selector<Ref*>& selector) {
    return engine::create<MenuItemSprite>(normal, selected, disabled, selector);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Selector<Ref*>& selector) {
    return create(normal, selected, nullptr, selector);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const Selector<Ref*>& selector) {
    if (!normal) return false;
    MenuItem::init(selector);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same picture again must not remove it, as the removal could drop its last
    // reference before addChild().
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (!image) return;
    image->setAnchorPoint(Point(0, 0));
    addChild(image);
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(m_normal, image);
    // Only the normal picture sets the item's size, and so its touch area; clearing it leaves the
    // old size.
    if (image) setContentSize(image->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(m_selectedImage, image);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(m_disabled, image);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

// Disabled wins over selected: an item disabled while pressed shows its disabled picture or,
// lacking one, the normal picture, never the selected one.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = m_normal;
    if (!isEnabled() && m_disabled) shown = m_disabled;
    if (isEnabled() && isSelected() && m_selectedImage) shown = m_selectedImage;
    for (Node* image : {m_normal, m_selectedImage, m_disabled}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
