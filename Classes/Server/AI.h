#pragma once

#include <memory>

#include "Model/EventOperator.h"
#include "Server/IRoleController.h"

class ServerLogic;

// The computer player of the embedded server. It acts on what its role is
// told inside the server and sends its moves as requests with pid -1.
class AI : public IRoleController, public std::enable_shared_from_this<AI> {
public:
    explicit AI(ServerLogic* server) : m_server(server) {}
    ~AI() override;

    int getType() override { return 1; }
    int getPID() override { return -1; }
    void notify(const std::shared_ptr<GameEvent>& event) override;
    void controlRole(std::shared_ptr<Role> role) override;
    void resetRole() override { m_role.reset(); }
    void backcontrolRole(std::shared_ptr<Role> role);

    // Empty when it has no role or the role is gone.
    std::shared_ptr<Role> getRole() const { return m_role.lock(); }
    ServerLogic* getServer() const { return m_server; }

protected:
    // Clears the bus and installs the handlers of the events it reacts to.
    virtual void install();

    ServerLogic* m_server;
    EventOperator m_bus;
    // Weak: as a back controller the AI is owned by its role, and a strong
    // reference back would keep both alive forever.
    std::weak_ptr<Role> m_role;
    int m_lastScriptedRound = 0;
};
