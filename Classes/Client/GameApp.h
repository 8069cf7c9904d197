#pragma once

#include <memory>
#include <string>

#include "Model/EventOperator.h"
#include "NetWork/commonP2PFrameWork.h"
#include "platform/director/Application.h"
#include "platform/director/Tickable.h"

class ClientLogic;
class INetWork;

// The application object the engine runs: the launch set-up, the engine's
// one per-frame tickable, the owner of the client logic and of the battle
// transport, and the bus on which every event from the battle server is
// delivered. Screens reach the transport only through sentToServer.
class GameApp : public engine::Application, public engine::Tickable {
public:
    // Design size of every screen.
    static constexpr float kDesignWidth = 960;
    static constexpr float kDesignHeight = 640;
    static constexpr const char* kResourceFolder = "..\\Resources\\iphonehd";
    static constexpr const char* kLayoutFolder = "layout";

    GameApp();
    // Shutdown.
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    std::string getName() override { return "App"; }
    // Switches to a newly chosen transport, ticks the current one (it
    // delivers what it received), then the client logic.
    void tick(unsigned long ms) override;

    // Stamped with the local player id; dropped before the first tick.
    void sentToServer(const std::shared_ptr<GameEvent>& event);
    void receiveServerEvent(GameEvent* event);
    void installRemoteEventHandle(const EventCallback& registration);
    void uninstallRemoteEventHandle(const EventCallback& registration);
    // Closes the current transport; a new in-process one becomes current at
    // the next tick.
    void useLocalNetWork();
    // Close the current transport and make the duel host or joining
    // transport current at once.
    void useP2PServer(std::string room);
    void useP2PClient(std::string room);

    const std::shared_ptr<INetWork>& getNetWork() const { return m_netWork; }
    const std::shared_ptr<INetWork>& getPendingNetWork() const { return m_pendingNetWork; }

    // The one application object; null before launch and after shutdown.
    static GameApp* App() { return m_app; }
    static std::shared_ptr<ClientLogic> DC();
    static ClientLogic* DC_c();

    static GameApp* m_app;

    // How the duel transports reach the relay: its port and the connection
    // attempts. Tests point them at a relay of their own.
    struct RelayOptions {
        int port = commonP2PFrameWork::kRelayPort;
        int connectAttempts = commonP2PFrameWork::kConnectAttempts;
        int connectIntervalMs = commonP2PFrameWork::kConnectIntervalMs;
    };
    static void setRelayOptions(const RelayOptions& options);
    static const RelayOptions& getRelayOptions() { return s_relayOptions; }

private:
    void applyDesignResolution();
    void addSearchPaths();
    static void applyRelayOptions(commonP2PFrameWork& transport);

    EventOperator m_remoteBus;
    std::shared_ptr<INetWork> m_netWork;
    std::shared_ptr<INetWork> m_pendingNetWork;
    std::shared_ptr<ClientLogic> m_clientLogic;

    static RelayOptions s_relayOptions;
};

GameApp* App();
