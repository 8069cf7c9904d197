/*
 * init() reads the director's window size once, so that size must be known before a scene is
 * created.
 */
#include "platform/nodes/Scene.h"

#include "platform/director/Director.h"

namespace engine {

Scene* Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
