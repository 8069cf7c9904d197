#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/nodes/Node.h"
#include "platform/text/LabelBMFont.h"

// The text that floats up when the player gains something (a claimed quest,
// dug gold, bought energy, a bag result, an upgrade): the game font at 1.5
// times its size in yellow, up 50 in 0.5 s, then up 30 while fading out in
// 0.3 s, then removed.
class FloatingGainText {
public:
    static constexpr const char* kFont = "font/gameFont.fnt";
    static constexpr float kScale = 1.5f;
    static constexpr float kRise = 50;
    static constexpr float kRiseSeconds = 0.5f;
    static constexpr float kFade = 30;
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr int kZOrder = 100;

    // A new label at the point of the node's space, added to the node.
    static engine::LabelBMFont* show(engine::Node* node, const std::string& text, const engine::Point& at);
};
