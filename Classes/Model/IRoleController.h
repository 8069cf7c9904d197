#pragma once

#include <memory>

class GameEvent;
class Role;

// The server-side controller of a role: a connected client (Player) or the
// computer opponent (AI).
class IRoleController {
public:
    enum Type : int { kPlayer = 0, kComputer = 1 };

    virtual ~IRoleController() = default;
    virtual int getType() = 0;
    virtual int getPID() = 0;
    virtual void notify(const std::shared_ptr<GameEvent>& event) = 0;
    virtual void controlRole(std::shared_ptr<Role> role) = 0;
    virtual void resetRole() = 0;
    virtual void cacheOn() {}
    virtual void cacheEnd() {}
};
