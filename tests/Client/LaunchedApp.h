#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Battle/Actions/ActionFactory.h"
#include "Client/ClientLogic.h"
#include "Client/ClientNatives.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentGemEffect.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/ShopScene/StorePayment.h"
#include "Client/Support/StandInLog.h"
#include "Model/EventFactory.h"
#include "Model/GameRes.h"
#include "Model/IClientLogic.h"
#include "Model/SerializableObjFactory.h"
#include "Server/ServerLogic.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Application.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/store/SecureStore.h"
#include "platform/store/UserDefault.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

// The application as the Java side starts it: the first surface of the
// given size launches GameApp, on the build's resource folder (the sample
// data and the listed pictures) with a fresh writable folder and a
// scripted web back end (web()) that answers what a test adds and fails
// everything else. Destroying the object shuts the application down and
// puts every process-wide piece back.
class LaunchedApp {
public:
    explicit LaunchedApp(int width = 960, int height = 640,
                         engine::TargetPlatform platform = engine::TargetPlatform::Android,
                         bool launch = true) {
        char pattern[] = "/tmp/velmora-client-XXXXXX";
        m_writable = std::string(::mkdtemp(pattern)) + "/";
        resetProcess();
        engine::FileUtils::getInstance()->setWritablePath(m_writable);
        engine::Application::setTargetPlatform(platform);
        engine::HttpClient::getInstance()->setBackend(m_web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        if (launch) GameLauncher::onSurfaceCreated(width, height);
    }

    ~LaunchedApp() {
        shutDown();
        resetProcess();
        engine::Application::setTargetPlatform(engine::TargetPlatform::Linux);
        std::filesystem::remove_all(m_writable);
    }

    LaunchedApp(const LaunchedApp&) = delete;
    LaunchedApp& operator=(const LaunchedApp&) = delete;

    GameApp* app() const { return GameApp::App(); }
    std::shared_ptr<ClientLogic> logic() const { return GameApp::DC(); }
    const std::string& writable() const { return m_writable; }
    engine::ScriptedHttpBackend& web() const { return *m_web; }
    // What was logged since the launch began (outside the test's own
    // captures).
    const engine::LogCapture& log() const { return m_quiet; }

    // Frames at 1/60 s: the tickables (the application), timers, actions.
    static void frames(int count = 1) { engine::Director::getInstance()->step(count); }

    // The application object destroyed, as at exit.
    void shutDown() { GameLauncher::reset(); }

private:
    static void resetProcess() {
        engine::Director::getInstance()->reset();
        engine::HttpClient::getInstance()->reset();
        engine::Audio::getInstance()->reset();
        engine::UserDefault::getInstance()->reset();
        engine::SecureStore::getInstance()->reset();
        engine::SpriteFrameCache::getInstance()->reset();
        engine::TextureCache::getInstance()->reset();
        engine::NodeLoaderLibrary::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
        GameRes::reset();
        EventFactory::getInstance().reset();
        SerializableObjFactory::getInstance().reset();
        ActionFactory::reset();
        ServerLogic::resetPID();
        ClientNatives::reset();
        IClientLogic::setInstance(nullptr);
        ClientLogic::s_myDomain.clear();
        ClientLogic::s_myPVPServer.clear();
        ClientLogic::s_HeXieCode = 0;
        Tutorial::reset();
        EquipmentGemEffect::reset();
        StandInLog::reset();
        ItemScene::reset();
        LevelSelectScene::reset();
        RewardView::reset();
        ShopVipPage::reset();
        Present::reset();
        OrderManager::getInstance()->reset();
        ShopScene::reset();
        StorePayment::reset();
        GameApp::setRelayOptions(GameApp::RelayOptions());
    }

    // Keeps the launch's log lines (missing art) out of the test output; a
    // test's own capture takes the lines while it lives.
    engine::LogCapture m_quiet;
    std::string m_writable;
    std::shared_ptr<engine::ScriptedHttpBackend> m_web = std::make_shared<engine::ScriptedHttpBackend>();
};
