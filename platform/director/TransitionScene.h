#pragma once

#include "platform/nodes/Scene.h"

namespace engine {

// A timed change from the running scene to another. The director starts it
// at the next frame and completes it at the first frame after its duration
// (the hook order is documented on Director). Headless: the picture of the
// two scenes is not drawn; the transition keeps its kind and progress.
class TransitionScene : public Scene {
public:
    static TransitionScene* create(float duration, Scene* scene);
    bool init(float duration, Scene* scene);

    Scene* getInScene() const { return m_inScene.get(); }
    Scene* getOutScene() const { return m_outScene.get(); }
    float getDuration() const { return m_duration; }
    // 0 at the start, 1 when the duration is over.
    float getProgress() const;

    using Node::visit;
    // The incoming scene; kinds of transition show both.
    void visit(Canvas& canvas) override;

    // Called by the director.
    void begin(Scene* outgoing, bool cleanupOutgoing);
    void complete();

protected:
    TransitionScene() = default;

private:
    void onDurationOver(float dt);

    RefPtr<Scene> m_inScene;
    RefPtr<Scene> m_outScene;
    float m_duration = 0;
    double m_elapsed = 0;
    bool m_cleanupOutgoing = true;
};

}  // namespace engine
