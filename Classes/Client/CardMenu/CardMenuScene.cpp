#include "Client/CardMenu/CardMenuScene.h"

#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"

CardMenuScene* CardMenuScene::create() {
    return engine::create<CardMenuScene>();
}

engine::Scene* CardMenuScene::scene() {
    StandInLog::record("CardMenuScene::scene");
    return screenScene(create());
}
