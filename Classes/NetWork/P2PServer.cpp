/*
 * Hosts a duel by running the server here and routing its events by pid: the local player gets
 * copies in-process, the opponent gets them through the relay. m_players holds that routing and
 * has to be filled before playerEnter, whose answer is already looked up there. tick drives
 * everything, first handling the received packets and then advancing the server.
 */
#include "NetWork/P2PServer.h"

#include "Model/GameEvent.h"
#include "Model/MemoryFactory.h"
#include "NetWork/IDuelClient.h"
#include "NetWork/RelayMessage.h"
#include "Server/ServerLogic.h"
#include "platform/base/Log.h"

P2PServer::P2PServer(PeerFactory peerFactory)
    : commonP2PFrameWork(true, std::move(peerFactory)), m_server(std::make_shared<ServerLogic>()) {}

P2PServer::~P2PServer() = default;

int P2PServer::serverInit(std::shared_ptr<IDuelClient> client, std::string room) {
    if (m_peer) return 0;
    // Joining comes before init, so a failed join leaves the server untouched.
    if (!startAndJoin(client ? client->getPVPServerHost() : "", room)) return 1;
    m_server->init(this);
    m_client = std::move(client);
    int pid = ServerLogic::nextPID();
    m_players[pid] = RakNetPlayer{"", "", true};
    m_server->playerEnter(pid);
    return 0;
}

void P2PServer::sentToServer(const std::shared_ptr<GameEvent>& event) {
    auto copy = MemoryFactory::copyEvent(event);
    // pid -1 is the server's own computer player; the host never speaks as it.
    if (copy && copy->pid == -1) copy->pid = findPID(true);
    m_server->receiveClientEvent(copy.get());
}

void P2PServer::sentToClient(const std::shared_ptr<GameEvent>& event, int pid) {
    auto player = m_players.find(pid);
    // Events for a pid without a record, such as an opponent who has left, are dropped.
    if (player == m_players.end()) return;
    if (player->second.local) {
        if (m_client) m_client->receiveServerEvent(MemoryFactory::copyEvent(event));
        return;
    }
    sendRelay(event, player->second.address);
}

void P2PServer::tick(unsigned long t) {
    NetPacket packet;
    while (m_peer && m_peer->receive(packet, 0)) {
        onReceive(packet);
        dispatch(packet);
    }
    // Tested again because handling a packet may have closed the peer.
    if (m_peer) m_server->tick(t);
}

void P2PServer::onControl(int command, const NetPacket& packet) {
    if (command == RelayMessage::kPlayerJoined) newConnection(packet);
    if (command != RelayMessage::kPeerLeft) return;
    // The client is told while the opponent is still in m_players; the record goes afterwards.
    if (m_client) m_client->enemyLostConnect();
    lostConnection(packet);
}

void P2PServer::onFrame(const NetPacket& packet) {
    int remote = findPID(false);
    if (!remote) {
        engine::log("dropped a frame from %s: no opponent has joined", packet.address.c_str());
        return;
    }
    auto event = decodeFrame(packet);
    if (!event) return;
    // Whatever pid the opponent wrote, it can only speak as itself.
    event->pid = remote;
    m_server->receiveClientEvent(event.get());
}

void P2PServer::newConnection(const NetPacket& packet) {
    if (findPID(false)) {
        engine::log("ignored a second join from %s: the duel has its opponent", packet.address.c_str());
        return;
    }
    int pid = ServerLogic::nextPID();
    // The address recorded is the one the announcement came from. lostConnection compares against
    // it, so losing the relay removes the opponent as well.
    m_players[pid] = RakNetPlayer{packet.address, packet.guid, false};
    m_server->playerEnter(pid);
}

void P2PServer::lostConnection(const NetPacket& packet) {
    for (auto player = m_players.begin(); player != m_players.end(); ++player) {
        if (!player->second.local && player->second.address == packet.address) {
            m_players.erase(player);
            return;
        }
    }
}

void P2PServer::onRelayLost(const NetPacket& packet) {
    lostConnection(packet);
    if (m_client) m_client->relayConnectionLost();
}

// With one local player and at most one remote, the first match is the only one. Since 0 means
// none, it cannot serve as a real pid.
int P2PServer::findPID(bool local) const {
    for (const auto& [pid, player] : m_players) {
        if (player.local == local) return pid;
    }
    return 0;
}
