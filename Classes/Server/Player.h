#pragma once

#include <memory>
#include <vector>

#include "Model/IRoleController.h"

class ServerLogic;

// A connected client inside the server: everything its role is told goes to
// that client, held back while the client is still loading the battle.
class Player : public IRoleController {
public:
    Player(ServerLogic* server, int pid) : m_server(server), m_pid(pid) {}
    ~Player() override;

    int getType() override { return kPlayer; }
    int getPID() override { return m_pid; }
    void notify(const std::shared_ptr<GameEvent>& event) override;
    void controlRole(std::shared_ptr<Role> role) override;
    void resetRole() override;
    void cacheOn() override { m_caching = true; }
    void cacheEnd() override;
    virtual void backcontrolRole(std::shared_ptr<Role> role);

    const std::shared_ptr<Role>& getRole() const { return m_role; }
    bool isCaching() const { return m_caching; }
    size_t cacheSize() const { return m_cache.size(); }

private:
    ServerLogic* m_server;
    int m_pid;
    std::vector<std::shared_ptr<GameEvent>> m_cache;
    bool m_caching = false;
    std::shared_ptr<Role> m_role;
};
