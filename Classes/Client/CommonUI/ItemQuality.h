#pragma once

#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

// An item's quality by its star, as the tooltip and the reward presentation
// show it: the name's colour and the glow behind the icon. Star 1 is white
// without glow; stars 2 to 5 are green, blue, purple and orange with their
// glow; any other star changes neither.
class ItemQuality {
public:
    static void show(int star, engine::LabelBMFont* name, engine::Sprite* glow);
};
