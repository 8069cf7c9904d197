/*
 * Maps progress to a loop and a frame index through start times computed once in init, and touches
 * the sprite only when either changes.
 */
#include "platform/actions/Animate.h"

#include <cmath>

#include "platform/nodes/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    return engine::create<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!animation) return false;
    m_animation = animation;
    float total = animation->getTotalDelayUnits();
    float accumulated = 0;
    for (const auto& frame : animation->getFrames()) {
        // Start of the frame as a fraction of one loop: delays of 1, 2 and 1 units give 0, 0.25
        // and 0.75.
        m_splitTimes.push_back(total > 0 ? accumulated / total : 0);
        accumulated += frame.delayUnits;
    }
    return initWithDuration(animation->getDuration());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_shownIndex = -1;
    m_shownLoop = 0;
    auto* sprite = dynamic_cast<Sprite*>(target);
    m_originalFrame = sprite && m_animation->getRestoreOriginalFrame() ? sprite->displayFrame() : nullptr;
}

void Animate::stop() {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    // Must come before the base stop(), which clears m_target. It also runs when the action is
    // removed early.
    if (sprite && m_originalFrame) sprite->setDisplayFrame(m_originalFrame.get());
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(m_target);
    const auto& frames = m_animation->getFrames();
    if (!sprite || frames.empty()) return;
    // At least 1, so that loops - 1 below cannot wrap around.
    unsigned loops = std::max(1u, m_animation->getLoops());
    float scaled = t * loops;
    // With 2 loops, t = 0.6 gives loop 1 and local 0.2; t = 1 would give loop 2 and is held at 1.
    unsigned loop = std::min(loops - 1, static_cast<unsigned>(std::floor(scaled)));
    float local = t >= 1 ? 1 : scaled - loop;
    int index = 0;
    for (size_t i = 0; i < m_splitTimes.size(); ++i) {
        if (m_splitTimes[i] <= local + 1e-6f) index = static_cast<int>(i);
    }
    if (index == m_shownIndex && loop == m_shownLoop) return;
    m_shownIndex = index;
    m_shownLoop = loop;
    sprite->setDisplayFrame(frames[index].spriteFrame.get());
}

}  // namespace engine
