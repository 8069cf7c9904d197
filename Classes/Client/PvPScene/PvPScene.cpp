#include "Client/PvPScene/PvPScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

PvPScene* PvPScene::create() {
    return engine::create<PvPScene>();
}

engine::Scene* PvPScene::scene() {
    StandInLog::record("PvPScene::scene");
    return screenScene(create());
}
