#include "Client/ActScene/ActScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

ActScene* ActScene::create() {
    return engine::create<ActScene>();
}

engine::Scene* ActScene::scene() {
    StandInLog::record("ActScene::scene");
    return screenScene(create());
}
