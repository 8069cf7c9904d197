#include "Client/ItemScene/ItemScene.h"

#include "Client/StandInLog.h"
#include "platform/nodes/Scene.h"

int ItemScene::s_itemAvailableSlot = ItemScene::kInitialSlots;

ItemScene* ItemScene::create() {
    return engine::create<ItemScene>();
}

engine::Scene* ItemScene::scene() {
    StandInLog::record("ItemScene::scene");
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

void ItemScene::setItemAvailableSlot(int slots) {
    StandInLog::record("ItemScene::setItemAvailableSlot " + std::to_string(slots));
    if (slots > s_itemAvailableSlot) s_itemAvailableSlot = slots;
}
