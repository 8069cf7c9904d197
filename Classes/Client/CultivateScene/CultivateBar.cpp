/*
 * Builds a progress bar inside a holder sprite and turns an amount into the percentage such a bar
 * takes.
 */
#include "Client/CultivateScene/CultivateBar.h"

#include "Client/CTexture2DCache.h"

engine::ProgressTimer* CultivateBar::create(engine::Sprite* holder, const char* frame) {
    if (!holder) return nullptr;
    engine::SpriteFrame* picture = findFrame(frame);
    engine::Sprite* sprite =
        picture ? engine::Sprite::createWithSpriteFrame(picture) : engine::Sprite::create();
    engine::ProgressTimer* bar = engine::ProgressTimer::create(sprite);
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimerType::Bar);
    bar->setAnchorPoint(engine::Point(0, 0));
    // Only the width changes, and the midpoint at x 0 pins the left edge.
    bar->setBarChangeRate(engine::Point(1, 0));
    bar->setMidpoint(engine::Point(0, 0.5f));
    bar->setPercentage(0);
    holder->addChild(bar);
    return bar;
}

float CultivateBar::percent(int now, int total) {
    // Converting before multiplying keeps the fraction: 1 of 8 gives 12.5.
    return total == 0 ? 0 : static_cast<float>(now) * 100.0f / static_cast<float>(total);
}
