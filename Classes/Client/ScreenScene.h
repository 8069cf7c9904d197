#pragma once

#include "platform/nodes/Scene.h"

// A new scene holding a screen's layer: what every full screen's scene()
// returns.
inline engine::Scene* screenScene(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}
