#include "Client/CultivateScene/LootScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

LootScene* LootScene::create() {
    return engine::create<LootScene>();
}

engine::Scene* LootScene::scene() {
    StandInLog::record("LootScene::scene");
    return screenScene(create());
}
