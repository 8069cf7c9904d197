#include "Server/AI.h"

#include "Battle/Role.h"

AI::~AI() {
    if (auto role = m_role.lock(); role && role->getControl() == this) role->setControl(nullptr);
    m_bus.clear();
}

void AI::notify(const std::shared_ptr<GameEvent>& event) {
    m_bus.notify(event.get());
}

void AI::controlRole(std::shared_ptr<Role> role) {
    m_role = role;
    if (role) role->setControl(this);
    install();
}

void AI::backcontrolRole(std::shared_ptr<Role> role) {
    m_role = role;
    if (role) role->setBackControl(shared_from_this());
    install();
}

void AI::install() {
    m_bus.clear();
}
