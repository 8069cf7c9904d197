#include "Client/ItemScene/ItemScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

int ItemScene::s_itemAvailableSlot = ItemScene::kInitialSlots;

ItemScene* ItemScene::create() {
    return engine::create<ItemScene>();
}

engine::Scene* ItemScene::scene() {
    StandInLog::record("ItemScene::scene");
    return screenScene(create());
}

void ItemScene::setItemAvailableSlot(int slots) {
    StandInLog::record("ItemScene::setItemAvailableSlot " + std::to_string(slots));
    if (slots > s_itemAvailableSlot) s_itemAvailableSlot = slots;
}
