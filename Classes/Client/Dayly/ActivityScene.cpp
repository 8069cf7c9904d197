#include "Client/Dayly/ActivityScene.h"

#include "Client/StandInLog.h"

ActivityScene* ActivityScene::create() {
    return engine::create<ActivityScene>();
}

ActivityScene* ActivityScene::Load() {
    StandInLog::record("ActivityScene::Load");
    return create();
}
