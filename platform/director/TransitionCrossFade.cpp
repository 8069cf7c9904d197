#include "platform/director/TransitionCrossFade.h"

namespace engine {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    return engine::create<TransitionCrossFade>(duration, scene);
}

}  // namespace engine
