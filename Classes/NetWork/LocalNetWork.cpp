/*
 * Passes events directly between the client and an embedded server, as copies, and forwards each
 * tick to that server.
 */
#include "NetWork/LocalNetWork.h"

#include "Model/GameEvent.h"
#include "Model/MemoryFactory.h"
#include "NetWork/INetWorkClient.h"
#include "Server/ServerLogic.h"

LocalNetWork::LocalNetWork(std::shared_ptr<INetWorkClient> client)
    : m_client(std::move(client)), m_server(std::make_shared<ServerLogic>()) {
    // init has to precede playerEnter, whose answer already comes back through sentToClient.
    m_server->init(this);
    m_pid = ServerLogic::nextPID();
    m_server->playerEnter(m_pid);
}

LocalNetWork::~LocalNetWork() = default;

void LocalNetWork::sentToServer(const std::shared_ptr<GameEvent>& event) {
    // The pid is changed in the copy only; the caller's event keeps its -1.
    auto copy = MemoryFactory::copyEvent(event);
    // pid -1 is the server's own computer player; a client never speaks as it.
    if (copy && copy->pid == -1) copy->pid = m_pid;
    m_server->receiveClientEvent(copy.get());
}

void LocalNetWork::sentToClient(const std::shared_ptr<GameEvent>& event, int) {
    if (m_client) m_client->receiveServerEvent(MemoryFactory::copyEvent(event));
}

void LocalNetWork::tick(unsigned long t) {
    m_server->tick(t);
}
