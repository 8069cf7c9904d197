#include "Client/CreateRoleScene/CreateRoleScene.h"

#include "Client/StandInLog.h"
#include "platform/nodes/Scene.h"

CreateRoleScene* CreateRoleScene::create() {
    return engine::create<CreateRoleScene>();
}

engine::Scene* CreateRoleScene::scene() {
    StandInLog::record("CreateRoleScene::scene");
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}
