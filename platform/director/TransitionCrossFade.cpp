#include "platform/director/TransitionCrossFade.h"

#include "platform/draw/Canvas.h"

namespace engine {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return engine::create<TransitionCrossFade>(duration, scene);
}

void TransitionCrossFade::visit(Canvas& canvas) {
    // The incoming scene, ever more opaque, over the whole outgoing one:
    // in between, each pixel is the mix of the two.
    if (Scene* outgoing = getOutScene()) outgoing->visit(canvas);
    canvas.beginLayer();
    getInScene()->visit(canvas);
    canvas.endLayer(getProgress());
}

}  // namespace engine
