#include "Client/LoginScene/LoginScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

LoginScene* LoginScene::create() {
    return engine::create<LoginScene>();
}

LoginScene* LoginScene::Load() {
    StandInLog::record("LoginScene::Load");
    return create();
}

engine::Scene* LoginScene::scene() {
    StandInLog::record("LoginScene::scene");
    return screenScene(Load());
}
