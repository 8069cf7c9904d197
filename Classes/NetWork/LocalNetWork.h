#pragma once

#include <memory>

#include "NetWork/INetWork.h"

class INetWorkClient;
class ServerLogic;

// The in-process transport: owns an embedded server and copies every event
// through a fresh memory pipe in both directions, so neither side ever holds
// the other's objects.
class LocalNetWork : public INetWork {
public:
    // Makes the server and enters the local player, whose RSP_PlayerEnter has
    // reached the client when this returns.
    explicit LocalNetWork(std::shared_ptr<INetWorkClient> client);
    ~LocalNetWork() override;

    int getNetWorkType() override { return 0; }
    void sentToServer(const std::shared_ptr<GameEvent>& event) override;
    void sentToClient(const std::shared_ptr<GameEvent>& event, int pid) override;
    void tick(unsigned long t) override;
    bool isConnect() override { return true; }
    void onExit() override {}

    const std::shared_ptr<ServerLogic>& getServerLogic() const { return m_server; }
    int getLocalPID() const { return m_pid; }

private:
    std::shared_ptr<INetWorkClient> m_client;
    std::shared_ptr<ServerLogic> m_server;
    int m_pid = 0;
};
