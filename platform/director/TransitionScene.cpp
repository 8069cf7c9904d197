/*
 * Runs a timed change between two scenes. begin() calls the entry hooks and starts two timers, one
 * adding up the time that getProgress() reads and one telling the director when the duration is
 * over. complete() then exits the outgoing scene, drops it and shuts down the transition itself.
 */
#include "platform/director/TransitionScene.h"

#include <algorithm>

#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    return engine::create<TransitionScene>(duration, scene);
}

bool TransitionScene::init(float duration, Scene* scene) {
    if (!scene || !Scene::init()) return false;
    m_duration = std::max(0.0f, duration);
    m_inScene = scene;
    return true;
}

float TransitionScene::getProgress() const {
    // A zero duration counts as finished, which also keeps the division below from dividing by
    // zero.
    if (m_duration <= 0) return 1;
    return static_cast<float>(std::min(1.0, m_elapsed / m_duration));
}

void TransitionScene::begin(Scene* outgoing, bool cleanupOutgoing) {
    m_outScene = outgoing;
    m_cleanupOutgoing = cleanupOutgoing;
    m_elapsed = 0;
    m_inScene->onEnter();
    if (m_outScene) m_outScene->onExitTransitionDidStart();
    onEnter();
    scheduleOnce(Selector<float>(this, &TransitionScene::onDurationOver), m_duration);
    schedule(Selector<float>(std::function<void(float)>([this](float dt) { m_elapsed += dt; })));
}

void TransitionScene::onDurationOver(float) {
    Director::getInstance()->finishTransition(this);
}

void TransitionScene::complete() {
    if (m_outScene) {
        if (m_outScene->isRunning()) m_outScene->onExit();
        if (m_cleanupOutgoing) m_outScene->cleanup();
    }
    // Dropped only now, because the exit and cleanup calls above still go through it.
    m_outScene = RefPtr<Scene>();
    m_inScene->onEnterTransitionDidFinish();
    onExit();
    cleanup();
}

void TransitionScene::visit(Canvas& canvas) {
    m_inScene->visit(canvas);
}

}  // namespace engine
