#include "platform/director/TransitionFade.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return engine::create<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    m_fadeColor = color;
    return TransitionScene::init(duration, scene);
}

}  // namespace engine
