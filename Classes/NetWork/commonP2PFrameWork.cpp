/*
 * Connects a device to the relay and carries its duel messages, leaving the transports built on it
 * to react. startAndJoin() creates the peer, waits for the relay to accept it and sends the join;
 * sendRelay() then wraps events with the room name, and leave() ends it all. Received packets
 * enter through dispatch(), which sorts them into the virtual hooks. The relay's address is known
 * only after connectToMasterServer() has succeeded, and the join and leave messages are sent to
 * it.
 */
#include "NetWork/commonP2PFrameWork.h"

#include "NetWork/ENetPeerAdapter.h"
#include "NetWork/RelayMessage.h"
#include "platform/base/Log.h"

namespace {
// Beyond the connection attempts themselves, so the outcome message always
// arrives before the wait gives up.
constexpr int kConnectWaitMarginMs = 1000;
}  // namespace

commonP2PFrameWork::PeerFactory commonP2PFrameWork::defaultPeerFactory() {
    return [] { return std::make_unique<ENetPeerAdapter>(); };
}

commonP2PFrameWork::commonP2PFrameWork(bool hosting, PeerFactory peerFactory)
    : m_hosting(hosting), m_peerFactory(std::move(peerFactory)) {}

commonP2PFrameWork::~commonP2PFrameWork() = default;

void commonP2PFrameWork::setConnectAttempts(int attempts, int intervalMs) {
    m_connectAttempts = attempts;
    m_connectIntervalMs = intervalMs;
}

// Gives empty both when the factory yields nothing and when the peer fails to start.
std::unique_ptr<INetPeer> commonP2PFrameWork::startPeer() {
    auto peer = m_peerFactory();
    if (!peer || !peer->startup(kMaxConnections)) return nullptr;
    peer->setTimeoutTime(kTimeoutMs);
    return peer;
}

bool commonP2PFrameWork::connectToMasterServer(INetPeer* peer) {
    if (!peer->connect(m_relayHost, m_relayPort, m_connectAttempts, m_connectIntervalMs,
                       RelayMessage::connectionData(m_hosting))) {
        return false;
    }
    engine::log("Connecting...");
    NetPacket first;
    // connect() only begins the attempt; its outcome arrives as the first packet. By default this
    // waits up to 12 * 500 + 1000 = 7000 ms, blocking the caller.
    if (!peer->receive(first, m_connectAttempts * m_connectIntervalMs + kConnectWaitMarginMs)) return false;
    if (first.id() != INetPeer::kConnectionAccepted) return false;
    // Taken from the packet rather than from m_relayHost, as this is the form the peer reports and
    // later sends use.
    m_relayAddress = first.address;
    m_relayGUID = first.guid;
    return true;
}

bool commonP2PFrameWork::init(INetPeer* peer, const std::string& room) {
    m_room = room;
    m_myGUID = peer->getMyGUID();
    if (!connectToMasterServer(peer)) return false;
    if (peer->isConnected(m_relayAddress))
        peer->send(RelayMessage::encode(RelayMessage::kJoin, m_room), m_relayAddress);
    // True means the relay accepted the connection, not the room: the join is not awaited. The
    // relay answers a refused join by disconnecting, which dispatch() passes to onRelayLost().
    return true;
}

void commonP2PFrameWork::exit(INetPeer* peer) {
    if (!peer) return;
    if (peer->isConnected(m_relayAddress)) {
        // Sent before the shutdown and with the room's name, because the relay ignores a leave for
        // any room but the sender's own.
        peer->send(RelayMessage::encode(RelayMessage::kLeave, m_room), m_relayAddress);
    }
    peer->shutdown(1);
}

bool commonP2PFrameWork::startAndJoin(const std::string& relayHost, const std::string& room) {
    m_peer = startPeer();
    if (!m_peer) {
        engine::log("Failed to start rakPeer! Quitting");
        return false;
    }
    // Must be set before init(), which connects to it.
    m_relayHost = relayHost;
    if (init(m_peer.get(), room)) return true;
    engine::log("relay %s:%d cannot be reached", m_relayHost.c_str(), m_relayPort);
    m_peer->shutdown(1);
    // Without a peer, later calls of sendRelay() return false and leave() does nothing.
    m_peer.reset();
    return false;
}

bool commonP2PFrameWork::sendRelay(const std::shared_ptr<GameEvent>& event, const std::string& address) {
    if (!m_peer || !event) return false;
    return m_peer->send(RelayMessage::encode(RelayMessage::kRelay, m_room, event), address);
}

void commonP2PFrameWork::leave() {
    // Taken out first: leaving must not find the peer a second time.
    auto peer = std::move(m_peer);
    exit(peer.get());
}

// The relay strips its header before forwarding, so the packet's data is the event frame from its
// first byte.
std::shared_ptr<GameEvent> commonP2PFrameWork::decodeFrame(const NetPacket& packet) const {
    std::string error;
    auto event = RelayMessage::decodeEvent(packet.data.data(), packet.data.size(), error);
    if (!event)
        engine::log("dropped a packet of %zu bytes from %s: %s", packet.data.size(), packet.address.c_str(),
                    error.c_str());
    return event;
}

void commonP2PFrameWork::dispatch(const NetPacket& packet) {
    switch (packet.id()) {
        case INetPeer::kConnectionAccepted:
            onRelayAccepted();
            return;
        case INetPeer::kDisconnection:
        case INetPeer::kConnectionLost:
            onRelayLost(packet);
            return;
        // Opponents come through the relay only: a direct connection is
        // nobody the duel knows.
        case INetPeer::kConnectionAttemptFailed:
        case INetPeer::kNewIncomingConnection:
        case 20:
        case 31:
        case 32:
        case 33:
            return;
        case RelayMessage::kMarker: {
            int command = 0;
            // Marked packets that do not parse as a control message end here; they are not tried
            // as event frames.
            if (RelayMessage::parseControl(packet.data, command)) onControl(command, packet);
            return;
        }
        // The relay forwards event ids 133 to 192 only, low byte first, so a frame's first byte is
        // the id itself. A new case above with a number in that range would swallow that event.
        default:
            onFrame(packet);
    }
}
