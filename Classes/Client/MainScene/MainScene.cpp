#include "Client/MainScene/MainScene.h"

#include <algorithm>
#include <iterator>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/Tutorial.h"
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

void MainScene::onEnter() {
    engine::Layer::onEnter();
    const int restored[] = {41, 43, 45, 48, 66};
    int step = Tutorial::getTutorialStep();
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && std::find(std::begin(restored), std::end(restored), step) != std::end(restored))
        logic->TutorialRestore(this, step);
}
