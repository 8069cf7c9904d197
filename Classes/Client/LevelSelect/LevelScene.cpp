#include "Client/LevelSelect/LevelScene.h"

#include "Client/StandInLog.h"
#include "platform/nodes/Scene.h"

LevelScene* LevelScene::create() {
    return engine::create<LevelScene>();
}

engine::Scene* LevelScene::scene() {
    StandInLog::record("LevelScene::scene");
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}
