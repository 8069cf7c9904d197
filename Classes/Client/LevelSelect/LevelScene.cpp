#include "Client/LevelSelect/LevelScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

LevelScene* LevelScene::create() {
    return engine::create<LevelScene>();
}

engine::Scene* LevelScene::scene() {
    StandInLog::record("LevelScene::scene");
    return screenScene(create());
}
