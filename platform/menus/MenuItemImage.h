#pragma once

#include <string>

#include "platform/menus/MenuItemSprite.h"

namespace engine {

// An item whose pictures are read from files; null when the normal picture
// cannot be loaded.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Selector<Ref*>& selector = Selector<Ref*>());
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Selector<Ref*>& selector);
    bool init(const std::string& normalFile, const std::string& selectedFile, const std::string& disabledFile,
              const Selector<Ref*>& selector);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
