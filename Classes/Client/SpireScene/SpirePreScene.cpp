#include "Client/SpireScene/SpirePreScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

SpirePreScene* SpirePreScene::create() {
    return engine::create<SpirePreScene>();
}

engine::Scene* SpirePreScene::scene() {
    StandInLog::record("SpirePreScene::scene");
    return screenScene(create());
}
