#include "Client/ShopScene/ShopScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

#include <string>

ShopScene* ShopScene::create() {
    return engine::create<ShopScene>();
}

engine::Scene* ShopScene::scene() {
    StandInLog::record("ShopScene::scene");
    return screenScene(create());
}

void ShopScene::setDisplayType(int type) {
    StandInLog::record("ShopScene::setDisplayType " + std::to_string(type));
}
