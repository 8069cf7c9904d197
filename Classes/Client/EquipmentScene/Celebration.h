#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Selector.h"

namespace engine {
class Node;
}

// The success of an equipment or crafting request: the upgrade particles
// and the UI text of a key floating up from a point of the screen and
// fading out, then handed to the screen's removal call-back.
class Celebration {
public:
    static constexpr float kScale = 1.5f;
    static constexpr float kRise = 50;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kFadeRise = 30;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr const char* kEffect = "effect/upgradeEquipment.plist";
    static constexpr const char* kFont = "font/gameFont.fnt";

    static void play(engine::Node* screen, const std::string& key, const engine::Point& at,
                     const engine::Selector<engine::Node*, void*>& remove);
};
