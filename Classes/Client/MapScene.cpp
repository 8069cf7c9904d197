/*
 * Shows a centred picture on a layer and turns each touch that reaches it into one scene-move
 * request. Entering adds the picture and the touch delegate, and leaving removes both, so entering
 * again doubles neither.
 */
#include "Client/MapScene.h"

#include "Client/ClientLogic.h"
#include "Client/ScreenScene.h"
#include "Model/Events/Events.h"
#include "platform/director/Director.h"
#include "platform/nodes/Sprite.h"
#include "platform/touch/TouchDispatcher.h"

engine::Scene* MapScene::scene() {
    return screenScene(node());
}

MapScene* MapScene::node() {
    return engine::create<MapScene>();
}

void MapScene::onEnter() {
    Layer::onEnter();
    const engine::Size& win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* picture = engine::Sprite::create(kPicture);
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);
    engine::TouchDispatcher::getInstance()->addTargetedDelegate(this, kTouchPriority, true);
}

void MapScene::onExit() {
    removeAllChildrenWithCleanup(true);
    engine::TouchDispatcher::getInstance()->removeDelegate(this);
    Layer::onExit();
}

bool MapScene::onTouchBegan(engine::Touch*) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Without a client logic in process the tap sends nothing, yet it is still claimed below.
    if (logic && logic->isInProcess()) logic->sentToServer(REQ_SceneMove::create());
    return true;
}
