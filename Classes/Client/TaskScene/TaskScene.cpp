#include "Client/TaskScene/TaskScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

TaskScene* TaskScene::create() {
    return engine::create<TaskScene>();
}

engine::Scene* TaskScene::scene() {
    StandInLog::record("TaskScene::scene");
    return screenScene(create());
}
