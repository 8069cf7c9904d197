/*
 * Counts down frame by frame from the moment the layer enters. Each time the countdown runs out,
 * onSplashEnd looks at the update URL and sets the next wait, or starts the fade to the login
 * screen.
 */
#include "Client/CommonUI/SplashScene.h"

#include "Client/ClientLogic.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/ScreenScene.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Sprite.h"

namespace {
constexpr const char* kWaiting = "wait";
}

SplashScene* SplashScene::node() {
    return engine::create<SplashScene>();
}

engine::Scene* SplashScene::scene() {
    return screenScene(node());
}

// Without its picture the splash still leads on: only the picture is lost.
bool SplashScene::init() {
    if (!Layer::init()) return false;
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kPicture);
    engine::Sprite* picture = engine::Sprite::create(path);
    if (!picture) {
        engine::log("splash picture %s missing", kPicture);
        return true;
    }
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    picture->setPosition(engine::Point(window.width / 2, window.height / 2));
    addChild(picture, 0);
    return true;
}

void SplashScene::onEnter() {
    Layer::onEnter();
    // Reset on each entry, so a layer shown again waits a full interval first.
    m_countdown = kCheckInterval;
    m_unansweredChecks = 0;
    scheduleUpdate();
}

void SplashScene::onExit() {
    unscheduleUpdate();
    Layer::onExit();
}

void SplashScene::update(float dt) {
    m_countdown -= dt;
    if (m_countdown <= 0) onSplashEnd(dt);
}

void SplashScene::onSplashEnd(float) {
    std::shared_ptr<ClientLogic> logic = DC();
    // The countdown stays at or below zero here, so the next frame looks again.
    if (!logic) return;
    const std::string& url = logic->getUpdateUrl();
    if (url.empty()) {
        m_countdown = kAfterLeaving;
        engine::Director::getInstance()->replaceScene(
            engine::TransitionCrossFade::create(kFadeToLogin, LoginScene::scene()));
        return;
    }
    m_countdown = kCheckInterval;
    // An update address only keeps the looks going, without counting them.
    if (url != kWaiting) return;
    // At one look a second, the version check is repeated about every five seconds while the
    // answer is "wait".
    if (++m_unansweredChecks == kChecksPerVersionCheck) {
        logic->getVisionCheck();
        m_unansweredChecks = 0;
    }
}
