#pragma once

#include <string>

#include "platform/menus/MenuItemLabel.h"

namespace engine {

// An item showing a text in a TrueType font (kDefaultFontName,
// kDefaultFontSize unless given).
class MenuItemFont : public MenuItemLabel {
public:
    static constexpr const char* kDefaultFontName = "Arial";
    static constexpr float kDefaultFontSize = 32;

    static MenuItemFont* create(const std::string& text, const Selector<Ref*>& selector = Selector<Ref*>());
    static MenuItemFont* create(const std::string& text, const std::string& fontName, float fontSize,
                                const Selector<Ref*>& selector);
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const Selector<Ref*>& selector);

protected:
    MenuItemFont() = default;
};

}  // namespace engine
