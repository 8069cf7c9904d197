/*
 * Turns picture file names into sprites and hands them to MenuItemSprite, which does the showing
 * and switching.
 */
#include "platform/menus/MenuItemImage.h"

#include "platform/nodes/Sprite.h"

namespace engine {
namespace {
// An empty name means "no picture" and gives null without trying to load a file.
Node* pictureOf(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const Selector<Ref*>& selector) {
    return create(normalFile, selectedFile, "", selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const Selector<Ref*>& selector) {
    return engine::create<MenuItemImage>(normalFile, selectedFile, disabledFile, selector);
}

bool MenuItemImage::init(const std::string& normalFile, const std::string& selectedFile,
                         const std::string& disabledFile, const Selector<Ref*>& selector) {
    // A null normal picture fails the init; a null selected or disabled one is accepted, and the
    // normal picture stands in.
    return MenuItemSprite::init(pictureOf(normalFile), pictureOf(selectedFile), pictureOf(disabledFile),
                                selector);
}

}  // namespace engine
