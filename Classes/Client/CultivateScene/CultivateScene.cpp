#include "Client/CultivateScene/CultivateScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

CultivateScene* CultivateScene::create() {
    return engine::create<CultivateScene>();
}

engine::Scene* CultivateScene::scene() {
    StandInLog::record("CultivateScene::scene");
    return screenScene(create());
}
