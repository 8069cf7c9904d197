#include "Client/LoginScene/LoginScene.h"

#include "Client/StandInLog.h"
#include "platform/nodes/Scene.h"

LoginScene* LoginScene::create() {
    return engine::create<LoginScene>();
}

LoginScene* LoginScene::Load() {
    StandInLog::record("LoginScene::Load");
    return create();
}

engine::Scene* LoginScene::scene() {
    StandInLog::record("LoginScene::scene");
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Load());
    return scene;
}
