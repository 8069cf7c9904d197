#pragma once

#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"

// The experience bars of the training screen and its result popup: bars
// of one picture filling from left to right inside a holder sprite.
class CultivateBar {
public:
    static constexpr const char* kFrame = "jm_jingyantiao.png";
    static constexpr const char* kGhostFrame = "jm_jingyantiaoz.png";

    // An empty bar added to the holder; null without a holder.
    static engine::ProgressTimer* create(engine::Sprite* holder, const char* frame);
    // now / total in percent, 0 for a total of 0.
    static float percent(int now, int total);
};
