#pragma once

#include <vector>

#include "platform/actions/ActionInterval.h"
#include "platform/actions/Animation.h"

namespace engine {

// Shows an animation's frames on a sprite (on another node it only takes
// time). Frame i shows from the sum of the earlier frames' delays; when the
// animation asks for it, the sprite's original frame comes back at the end.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return m_animation.get(); }

private:
    RefPtr<Animation> m_animation;
    std::vector<float> m_splitTimes;
    RefPtr<SpriteFrame> m_originalFrame;
    int m_shownIndex = -1;
    unsigned m_shownLoop = 0;
};

}  // namespace engine
