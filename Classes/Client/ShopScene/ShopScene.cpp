#include "Client/ShopScene/ShopScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

ShopScene* ShopScene::create() {
    return engine::create<ShopScene>();
}

engine::Scene* ShopScene::scene() {
    StandInLog::record("ShopScene::scene");
    return screenScene(create());
}
