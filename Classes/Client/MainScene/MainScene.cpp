#include "Client/MainScene/MainScene.h"

#include "Client/CommonUI/ConfigScr.h"
#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/NodeLoaderFor.h"

MainScene* MainScene::create() {
    return engine::create<MainScene>();
}

MainScene* MainScene::Load() {
    StandInLog::record("MainScene::Load");
    engine::registerClass<ConfigScr, engine::LayerLoader>("ConfigScr");
    return create();
}

engine::Scene* MainScene::scene() {
    StandInLog::record("MainScene::scene");
    return screenScene(Load());
}
