/*
 * Sets the game up at launch, drives it every frame and carries battle events between screens and
 * transport. Outgoing events go through sentToServer to the current transport; incoming ones enter
 * at receiveServerEvent and leave on the remote bus. A local transport waits as pending until the
 * next tick swaps it in, while a duel transport takes over at once. The client logic has to exist
 * before a transport is chosen, since each transport is handed it when it is set up.
 */
#include "Client/GameApp.h"

#include <random>

#include "Battle/Actions/ActionFactory.h"
#include "Client/AdManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/SplashScene.h"
#include "Model/EventFactory.h"
#include "Model/GameEvent.h"
#include "Model/SerializableObjFactory.h"
#include "NetWork/LocalNetWork.h"
#include "NetWork/P2PClient.h"
#include "NetWork/P2PServer.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/base/SharedRef.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/textures/Texture2D.h"

using engine::Director;

GameApp* GameApp::m_app = nullptr;
GameApp::RelayOptions GameApp::s_relayOptions;

GameApp* App() {
    return GameApp::App();
}

GameApp::GameApp() = default;

// Leaves the director's tick list before anything is released, so no frame can reach a
// half-dismantled object. m_app is cleared last, which keeps App() answering while the client
// logic and the transports shut down.
GameApp::~GameApp() {
    engine::Audio::getInstance()->end();
    Director::getInstance()->removeTickable(getName());
    // The client logic and the transports hold battle objects, actions and
    // events made from the registries: they go before the registries do.
    if (m_clientLogic) m_clientLogic->shutdown();
    m_clientLogic.reset();
    m_pendingNetWork.reset();
    m_netWork.reset();
    m_remoteBus.clear();
    SerializableObjFactory::getInstance().clear();
    EventFactory::getInstance().clear();
    ActionFactory::getInstance().clear();
    // Guards against clearing the pointer when another GameApp has become the current one.
    if (m_app == this) m_app = nullptr;
}

bool GameApp::applicationDidFinishLaunching() {
    // Set before all else, so that code called during the launch can already use App() and DC().
    m_app = this;
    // Every launch plays other boards, tosses and draws.
    engine::Random::seed(static_cast<long>(std::random_device{}()));
    Director* director = Director::getInstance();
    engine::Texture2D::PVRImagesHavePremultipliedAlpha(true);
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NoBorder);
    director->setDisplayStats(false);
    applyDesignResolution();
    engine::TargetPlatform platform = getTargetPlatform();
    if (platform != engine::TargetPlatform::IPad && platform != engine::TargetPlatform::IPhone)
        engine::FileUtils::getInstance()->setPopupNotify(false);
    addSearchPaths();
    director->setAnimationInterval(1.0 / 60);

    // Stored before init() runs, so DC() finds the client logic while it initialises.
    // useLocalNetWork below passes it on and therefore has to come later.
    m_clientLogic = engine::shareRef(ClientLogic::create());
    m_clientLogic->init();
    director->addTickable(this);
    useLocalNetWork();
    AdManager::getInstance()->initAdSdk();
    director->runWithScene(SplashScene::scene());
    return true;
}

// The design height stays 640 on screens wider than 3:2 and the width 960
// on narrower ones, so nothing of the design area is cut off.
void GameApp::applyDesignResolution() {
    Director* director = Director::getInstance();
    if (getTargetPlatform() == engine::TargetPlatform::IPad) {
        director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::ShowAll);
        return;
    }
    const engine::Size& window = director->getFrameSize();
    float ratio = window.width / window.height;
    float width = kDesignWidth;
    float height = kDesignHeight;
    // A 1920 by 1080 window has a ratio of about 1.78 and gets a design size of about 1138 by 640;
    // a 1024 by 768 one has 1.33 and gets 960 by 720. At exactly 1.5 the size stays 960 by 640.
    if (ratio > 1.5f) width = kDesignHeight * ratio;
    if (ratio < 1.5f) height = kDesignWidth / ratio;
    director->setDesignResolutionSize(width, height, engine::ResolutionPolicy::ShowAll);
}

void GameApp::addSearchPaths() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath(kResourceFolder);
    files->addSearchPath(kLayoutFolder);
    files->addSearchPath(std::string(kResourceFolder) + "\\" + kLayoutFolder);
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->pause();
    engine::Audio::getInstance()->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground() {
    Director::getInstance()->resume();
    engine::Audio* audio = engine::Audio::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
}

void GameApp::tick(unsigned long ms) {
    if (m_pendingNetWork) {
        // The leaving transport had its onExit when the local one was chosen and gets it again
        // here, so onExit has to bear a second call.
        if (m_netWork) m_netWork->onExit();
        m_netWork = std::move(m_pendingNetWork);
        m_pendingNetWork.reset();
    }
    // A handler may switch transports while this one ticks; it lives until
    // its tick returns.
    if (std::shared_ptr<INetWork> current = m_netWork) current->tick(ms);
    if (m_clientLogic) m_clientLogic->tick(ms);
}

// Overwrites whatever pid the event carried. While a local transport is pending, events still go
// to the previous one.
void GameApp::sentToServer(const std::shared_ptr<GameEvent>& event) {
    if (!m_netWork || !event) return;
    if (m_clientLogic) event->pid = m_clientLogic->getLocalPlayerId();
    m_netWork->sentToServer(event);
}

void GameApp::receiveServerEvent(GameEvent* event) {
    if (!event) return;
    // In a hot-seat game only events for the player whose turn it is at the device, the current
    // local player id, reach the screens.
    if (m_clientLogic && m_clientLogic->isHotSeat() && event->pid != m_clientLogic->getLocalPlayerId())
        return;
    m_remoteBus.notify(event);
}

void GameApp::installRemoteEventHandle(const EventCallback& registration) {
    m_remoteBus.install(registration);
}

void GameApp::uninstallRemoteEventHandle(const EventCallback& registration) {
    m_remoteBus.uninstall(registration);
}

// Deferring the swap keeps m_netWork in place until the next tick. A second call before that tick
// simply replaces the waiting transport.
void GameApp::useLocalNetWork() {
    if (m_netWork) m_netWork->onExit();
    m_pendingNetWork = std::make_shared<LocalNetWork>(m_clientLogic);
}

void GameApp::useP2PServer(std::string room) {
    if (m_netWork) m_netWork->onExit();
    // The latest choice wins over a local transport still waiting for the
    // next tick.
    m_pendingNetWork.reset();
    auto host = std::make_shared<P2PServer>();
    // The relay port and attempts must be set before serverInit.
    applyRelayOptions(*host);
    if (m_clientLogic) m_clientLogic->setOpponentJoined(false);
    host->serverInit(m_clientLogic, std::move(room));
    // Assigned only after serverInit, so an event sent during the set-up would still go to the old
    // transport. If this runs inside the old one's tick, the copy held in tick() keeps that one
    // alive.
    m_netWork = host;
}

void GameApp::useP2PClient(std::string room) {
    if (m_netWork) m_netWork->onExit();
    m_pendingNetWork.reset();
    auto client = std::make_shared<P2PClient>();
    applyRelayOptions(*client);
    if (m_clientLogic) {
        // Joining starts with neither side present, whereas hosting clears only the opponent's
        // flag.
        m_clientLogic->setPlayerEntered(false);
        m_clientLogic->setOpponentJoined(false);
    }
    client->clientInit(m_clientLogic, std::move(room));
    m_netWork = client;
}

// Shares ownership, so the client logic outlives the application object for as long as a caller
// holds the result; DC_c hands out a bare pointer without that hold.
std::shared_ptr<ClientLogic> GameApp::DC() {
    return m_app ? m_app->m_clientLogic : nullptr;
}

ClientLogic* GameApp::DC_c() {
    return m_app ? m_app->m_clientLogic.get() : nullptr;
}

// Read only when a duel transport is created, so a change takes effect with the next useP2PServer
// or useP2PClient.
void GameApp::setRelayOptions(const RelayOptions& options) {
    s_relayOptions = options;
}

void GameApp::applyRelayOptions(commonP2PFrameWork& transport) {
    transport.setRelayPort(s_relayOptions.port);
    transport.setConnectAttempts(s_relayOptions.connectAttempts, s_relayOptions.connectIntervalMs);
}
