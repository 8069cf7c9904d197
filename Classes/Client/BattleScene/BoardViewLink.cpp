#include "Client/BattleScene/BoardViewLink.h"

namespace {
BoardViewLink::Backend* s_backend = nullptr;
}  // namespace

void BoardViewLink::setBackend(Backend* backend) {
    s_backend = backend;
}

void BoardViewLink::sentToServer(const std::shared_ptr<GameEvent>& event) {
    if (s_backend) s_backend->sentToServer(event);
}

void BoardViewLink::notifyLocal(const std::shared_ptr<GameEvent>& event) {
    if (s_backend) s_backend->notifyLocal(event);
}

int BoardViewLink::getCurrentRoleId() {
    return s_backend ? s_backend->getCurrentRoleId() : 0;
}

bool BoardViewLink::isOwnSideActing() {
    return s_backend && s_backend->isOwnSideActing();
}
