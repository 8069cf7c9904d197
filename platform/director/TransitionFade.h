#pragma once

#include "platform/director/TransitionScene.h"

namespace engine {

// The outgoing scene fades into a colour, then the incoming one out of it.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    bool init(float duration, Scene* scene, const Color3B& color);

    const Color3B& getFadeColor() const { return m_fadeColor; }

    using Node::visit;
    void visit(Canvas& canvas) override;

protected:
    TransitionFade() = default;

private:
    Color3B m_fadeColor;
};

}  // namespace engine
