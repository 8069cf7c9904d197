/*
 * Stacks up to three horizontal progress bars and keeps them in step as the HP share changes.
 * initHpBar builds them full, setPercent moves the bars that must jump, and updateSubBar, given
 * the frame time by the owner, lets the lagging ones catch up. The last two do nothing until a
 * main bar exists.
 */
#include "Client/BattleScene/HpBar.h"

#include <cmath>

#include "Client/CTexture2DCache.h"

using namespace engine;

namespace {
// Float steps of 1/60 s add up with rounding; a bar this close to its
// target counts as there.
constexpr float kSnap = 1e-3f;
}  // namespace

HpBar* HpBar::create() {
    return engine::create<HpBar>();
}

void HpBar::onNodeLoaded(Node*, NodeLoader*) {
    setOpacity(0);
}

void HpBar::buildBar(RefPtr<ProgressTimer>& slot, const std::string& picture, bool mirrored, bool flipped) {
    if (slot) removeChild(slot.get(), true);
    slot = RefPtr<ProgressTimer>();
    SpriteFrame* frame = findFrame(picture);
    if (!frame) return;
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    sprite->setFlipX(flipped);
    ProgressTimer* bar = ProgressTimer::create(sprite);
    bar->setType(ProgressTimerType::Bar);
    // Only the width follows the percentage; the midpoint set below picks the edge that stays
    // fixed, x = 0 for the left and x = 1 for the right.
    bar->setBarChangeRate(Point(1, 0));
    bar->setAnchorPoint(Point(0, 0));
    bar->setMidpoint(mirrored ? Point(1, 0.5f) : Point(0, 0.5f));
    addChild(bar);
    bar->setPercentage(100);
    slot = bar;
}

void HpBar::initHpBar(const std::string& mainPicture, bool mirrored, bool flipped,
                      const std::string& lossPicture, const std::string& gainPicture) {
    // In drawing order: the main bar last, on top.
    if (!gainPicture.empty()) buildBar(m_gainBar, gainPicture, mirrored, flipped);
    if (!lossPicture.empty()) buildBar(m_lossBar, lossPicture, mirrored, flipped);
    buildBar(m_mainBar, mainPicture, mirrored, flipped);
    m_barColors[100] = mainPicture;
    m_currentThreshold = 100;
}

void HpBar::addBarColor(int threshold, const std::string& picture) {
    m_barColors[threshold] = picture;
}

void HpBar::setPercent(float percent) {
    if (!m_mainBar) return;
    // Finds the lowest threshold not below the share. With 100 and 50 registered, 50 selects 50,
    // while 50.2 rounds up to 51 and selects 100.
    auto colour = m_barColors.lower_bound(static_cast<int>(std::ceil(percent)));
    if (colour != m_barColors.end() && colour->first <= 100 && colour->first != m_currentThreshold) {
        m_currentThreshold = colour->first;
        if (SpriteFrame* frame = findFrame(colour->second)) m_mainBar->getSprite()->setDisplayFrame(frame);
    }
    const float main = m_mainBar->getPercentage();
    // On a gain only the gain bar jumps; the main bar stays behind for updateSubBar to grow.
    if (m_gainBar && percent > main) {
        m_gainBar->setPercentage(percent);
        return;
    }
    // If the main bar is still growing, it is left alone here and the next updateSubBar drops it
    // to the lowered gain bar in one step.
    if (!m_gainBar || main == m_gainBar->getPercentage()) m_mainBar->setPercentage(percent);
    if (m_gainBar) m_gainBar->setPercentage(percent);
}

void HpBar::updateSubBar(float dt) {
    if (!m_mainBar) return;
    const float step = kPointsPerSecond * dt;
    const float main = m_mainBar->getPercentage();
    if (m_gainBar && m_gainBar->getPercentage() != main) {
        const float gain = m_gainBar->getPercentage();
        // A gain from 50 to 80 takes 0.75 s at 40 points a second. A negative difference also
        // takes the second branch, so the main bar falls at once.
        m_mainBar->setPercentage(gain - main > step + kSnap ? main + step : gain);
    }
    const float shown = m_mainBar->getPercentage();
    if (m_lossBar && m_lossBar->getPercentage() != shown) {
        const float loss = m_lossBar->getPercentage();
        // Measured against the main bar just moved above. While that bar grows, the loss bar is
        // lifted with it, so the next loss starts from the right place.
        m_lossBar->setPercentage(loss - shown > step + kSnap ? loss - step : shown);
    }
}
