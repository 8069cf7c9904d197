#include "Client/CommonUI/SplashScene.h"

#include "Client/ClientLogic.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"

SplashScene* SplashScene::create() {
    return engine::create<SplashScene>();
}

engine::Scene* SplashScene::scene() {
    StandInLog::record("SplashScene::scene");
    return screenScene(create());
}

void SplashScene::onSplashEnd() {
    StandInLog::record("SplashScene::onSplashEnd");
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->getUpdateUrl().empty()) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(kFadeToLogin, LoginScene::scene()));
}
