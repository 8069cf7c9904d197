#pragma once

#include <memory>

#include "Client/ClientLogic.h"

class GameEvent;
class Role;

// What the battle widgets read of the client logic and send through it;
// without a running application they read nothing and send nothing.
namespace widget_client {

// The role of the current battle that this client controls.
inline std::shared_ptr<Role> currentRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getCurrentRole() : nullptr;
}

// The player's own role record (or the friend's backup that replaced it).
inline std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Stamped with the local player id and handed to the current transport.
inline void send(const std::shared_ptr<GameEvent>& event) {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->sentToServer(event);
}

}  // namespace widget_client
