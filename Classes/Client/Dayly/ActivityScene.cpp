/*
 * Creates a bare layer and logs calls to Load and finishTask, without reading a layout or changing
 * any state.
 */
#include "Client/Dayly/ActivityScene.h"

#include "Client/StandInLog.h"

ActivityScene* ActivityScene::create() {
    return engine::create<ActivityScene>();
}

ActivityScene* ActivityScene::Load() {
    StandInLog::record("ActivityScene::Load");
    return create();
}

void ActivityScene::finishTask(int questId) {
    StandInLog::record("ActivityScene::finishTask " + std::to_string(questId));
}
