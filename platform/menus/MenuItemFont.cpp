/*
 * Builds text menu items: the shorter create() fills in the default font, and init() wraps the
 * text in a LabelTTF that MenuItemLabel then shows.
 */
#include "platform/menus/MenuItemFont.h"

#include "platform/text/LabelTTF.h"

namespace engine {

MenuItemFont* MenuItemFont::create(const std::string& text, const Selector<Ref*>& selector) {
    return create(text, kDefaultFontName, kDefaultFontSize, selector);
}

MenuItemFont* MenuItemFont::create(const std::string& text, const std::string& fontName, float fontSize,
                                   const Selector<Ref*>& selector) {
    return engine::create<MenuItemFont>(text, fontName, fontSize, selector);
}

bool MenuItemFont::init(const std::string& text, const std::string& fontName, float fontSize,
                        const Selector<Ref*>& selector) {
    // A null label makes MenuItemLabel::init() return false, and this init fails with it.
    return MenuItemLabel::init(LabelTTF::create(text, fontName, fontSize), selector);
}

}  // namespace engine
