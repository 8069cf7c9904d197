#include "Client/EquipmentScene/EquipmentScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

EquipmentScene* EquipmentScene::create() {
    return engine::create<EquipmentScene>();
}

engine::Scene* EquipmentScene::scene() {
    StandInLog::record("EquipmentScene::scene");
    return screenScene(create());
}
