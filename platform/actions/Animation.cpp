/*
 * Builds the frame list that Animate plays. Null frames are dropped on adding, so users of the
 * list need not test for them.
 */
#include "platform/actions/Animation.h"

#include "platform/textures/TextureCache.h"

namespace engine {

Animation* Animation::create() {
    return engine::create<Animation>();
}

// Each frame gets one delay unit, so three frames at 0.1 seconds with 2 loops last 0.6 seconds.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    animation->m_delayPerUnit = delayPerUnit;
    animation->m_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (frame) m_frames.push_back(Frame{frame, delayUnits});
}

void Animation::addSpriteFrameWithFileName(const std::string& fileName) {
    Texture2D* texture = TextureCache::getInstance()->addImage(fileName);
    if (!texture) return;
    Size size = texture->getContentSize();
    addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, size.width, size.height)));
}

// Covers a single loop; getDuration multiplies it by the delay per unit and the loops.
float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const Frame& frame : m_frames) total += frame.delayUnits;
    return total;
}

}  // namespace engine
