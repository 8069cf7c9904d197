/*
 * Carries a scene change through a solid colour by drawing one scene at a time under a
 * window-sized rectangle, whose opacity peaks at the halfway point where the scenes swap.
 */
#include "platform/director/TransitionFade.h"

#include <cmath>

#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return engine::create<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    m_fadeColor = color;
    return TransitionScene::init(duration, scene);
}

void TransitionFade::visit(Canvas& canvas) {
    // The first half covers the outgoing scene, the second uncovers the
    // incoming one.
    float progress = getProgress();
    Scene* shown = progress < 0.5f ? getOutScene() : getInScene();
    if (shown) shown->visit(canvas);
    const Size& size = Director::getInstance()->getWinSize();
    // Rises, then falls: progress 0.25 gives 0.5, progress 0.5 gives 1, and both ends give 0.
    float cover = 1 - std::fabs(progress * 2 - 1);
    canvas.fillRect(Rect(0, 0, size.width, size.height), m_fadeColor, clampByte(cover * 255));
}

}  // namespace engine
