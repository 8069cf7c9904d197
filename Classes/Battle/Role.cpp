#include "Battle/Role.h"

#include "Model/InputStream.h"
#include "Model/OutputStream.h"
#include "Server/IRoleController.h"

void Role::writeTo(OutputStream& out) const {
    Creature::writeTo(out);
}

void Role::readFrom(InputStream& in) {
    Creature::readFrom(in);
}

void Role::setControl(IRoleController* controller) {
    m_controller = controller;
    if (controller) m_pid = controller->getPID();
}

void Role::notify(const std::shared_ptr<GameEvent>& event) {
    if (m_controller) m_controller->notify(event);
    if (m_autoPlay && m_backController) m_backController->notify(event);
}
