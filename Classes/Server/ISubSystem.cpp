/*
 * Sets the server first, because onInstall may already use it.
 */
#include "Server/ISubSystem.h"

void ISubSystem::install(ServerLogic* server) {
    m_server = server;
    onInstall();
}
