/*
 * Sends the joining player's requests to the relay and passes what comes back to the client logic.
 * m_connected decides whether a request is sent or queued, and the queue is emptied only after an
 * RSP_PlayerEnter, when the player id is known.
 */
#include "NetWork/P2PClient.h"

#include "Model/Events/Events.h"
#include "NetWork/IDuelClient.h"
#include "NetWork/RelayMessage.h"

P2PClient::P2PClient(PeerFactory peerFactory) : commonP2PFrameWork(false, std::move(peerFactory)) {}

int P2PClient::clientInit(std::shared_ptr<IDuelClient> client, std::string room) {
    m_client = std::move(client);
    if (!startAndJoin(m_client ? m_client->getPVPServerHost() : "", room)) return 1;
    m_connected = true;
    return 0;
}

void P2PClient::sentToServer(const std::shared_ptr<GameEvent>& event) {
    if (!m_connected) {
        m_queue.push_back(event);
        return;
    }
    sendRelay(event, getRelayAddress());
}

void P2PClient::tick(unsigned long) {
    NetPacket packet;
    while (m_peer && m_peer->receive(packet, 0)) dispatch(packet);
}

void P2PClient::onRelayLost(const NetPacket&) {
    // Cleared before the callback, so a request made from within it is queued rather than sent.
    m_connected = false;
    if (m_client) m_client->relayConnectionLost();
}

void P2PClient::onControl(int command, const NetPacket&) {
    if (!m_client) return;
    if (command == RelayMessage::kPeerLeft) m_client->enemyLostConnect();
    if (command == RelayMessage::kNoHost) m_client->hostNotExist();
}

void P2PClient::onFrame(const NetPacket& packet) {
    auto event = decodeFrame(packet);
    if (!event || !m_client) return;
    // Delivered before the flush, which asks the client for the player id this event brings.
    m_client->receiveServerEvent(event);
    if (event->getEventId() == RSP_PlayerEnter::s_eventId) flushQueue();
}

void P2PClient::flushQueue() {
    // Taken out first: a send that finds the client disconnected queues again.
    auto queued = std::move(m_queue);
    m_queue.clear();
    int pid = m_client->getLocalPlayerId();
    for (const auto& event : queued) {
        // Queued requests may predate the player id, so each is stamped now, in the caller's own
        // object.
        event->pid = pid;
        sentToServer(event);
    }
}
