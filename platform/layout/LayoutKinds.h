#pragma once

#include <string>

namespace engine {

class NodeLoader;

// The built-in node kinds of layout files by element name ("node",
// "sprite", "layer", "layerColor", "scale9", "labelTTF", "labelBMFont",
// "labelAtlas", "button", "menu", "menuItemImage", "menuItemFont",
// "scrollView", "progressTimer", "particleSystem").
class LayoutKinds {
public:
    // Null for a name that is no kind.
    static NodeLoader* find(const std::string& elementName);
};

}  // namespace engine
