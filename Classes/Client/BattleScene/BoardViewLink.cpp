/*
 * Forwards each call to the installed backend if there is one, otherwise to the client core,
 * testing every object on the way for null. The four forwarding calls share one backend pointer,
 * so setting it redirects them together.
 */
#include "Client/BattleScene/BoardViewLink.h"

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"

namespace {
// Borrowed, so whoever installs a backend must reset it before destroying the object.
BoardViewLink::Backend* s_backend = nullptr;
}  // namespace

void BoardViewLink::setBackend(Backend* backend) {
    s_backend = backend;
}

void BoardViewLink::sentToServer(const std::shared_ptr<GameEvent>& event) {
    if (s_backend) return s_backend->sentToServer(event);
    if (GameApp* app = GameApp::App()) app->sentToServer(event);
}

void BoardViewLink::notifyLocal(const std::shared_ptr<GameEvent>& event) {
    if (s_backend) return s_backend->notifyLocal(event);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->notify(event);
}

int BoardViewLink::getCurrentRoleId() {
    if (s_backend) return s_backend->getCurrentRoleId();
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getCurrentRole() : nullptr;
    return role ? role->m_objectId : 0;
}

bool BoardViewLink::isOwnSideActing() {
    if (s_backend) return s_backend->isOwnSideActing();
    std::shared_ptr<ClientLogic> logic = DC();
    // The sides can be compared only once both the battle and the player's own role exist.
    if (!logic || !logic->getBattle() || !logic->getOwnRole()) return false;
    return logic->getBattle()->m_currentSide == logic->getOwnRole()->m_side;
}
