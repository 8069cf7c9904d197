#include "Client/CreateRoleScene/CreateRoleScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

CreateRoleScene* CreateRoleScene::create() {
    return engine::create<CreateRoleScene>();
}

engine::Scene* CreateRoleScene::scene() {
    StandInLog::record("CreateRoleScene::scene");
    return screenScene(create());
}
