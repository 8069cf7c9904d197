#pragma once

#include "platform/director/TransitionScene.h"

namespace engine {

// The outgoing scene fades out while the incoming one fades in.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);

    using Node::visit;
    void visit(Canvas& canvas) override;

protected:
    TransitionCrossFade() = default;
};

}  // namespace engine
