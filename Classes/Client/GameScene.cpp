#include "Client/GameScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

GameScene* GameScene::node() {
    return engine::create<GameScene>();
}

engine::Scene* GameScene::scene() {
    StandInLog::record("GameScene::scene");
    return screenScene(node());
}
