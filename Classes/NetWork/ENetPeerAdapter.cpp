/*
 * Runs one ENet host that dials out, and turns ENet's events into NetPackets whose first byte is a
 * message id. startup has to come first, as connect and receive fail without a host. connect only
 * begins an attempt; retries, expiry and the resulting messages all happen inside receive, so it
 * must be called repeatedly. A peer sits in m_attempt while connecting and moves to m_connected,
 * keyed by address text, once accepted; send and isConnected look only there.
 */
#include "NetWork/ENetPeerAdapter.h"

#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "NetWork/RelayMessage.h"
#include "platform/base/Log.h"

namespace {
// Process id and a process-wide counter, eight hex digits each, so two adapters of one process
// differ: process 4660 gets 0000123400000001 on its first call.
std::string guidText() {
    static std::atomic<unsigned> s_count{0};
    char text[32];
    std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(getpid()), ++s_count);
    return text;
}

std::string peerGuid(const ENetPeer* peer) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", peer->connectID);
    return text;
}
}  // namespace

// A failed start is remembered and not retried. The cleanup is registered only after a success.
bool ENetPeerAdapter::initializeLibrary() {
    static std::once_flag s_once;
    static bool s_ready = false;
    std::call_once(s_once, [] {
        s_ready = enet_initialize() == 0;
        if (s_ready) std::atexit(enet_deinitialize);
    });
    return s_ready;
}

// The text is also the key of m_connected, so callers must pass back an address exactly as a
// NetPacket carried it.
std::string ENetPeerAdapter::addressText(const ENetAddress& address) {
    char ip[64] = "";
    enet_address_get_host_ip(&address, ip, sizeof ip);
    return std::string(ip) + ":" + std::to_string(address.port);
}

ENetPeerAdapter::~ENetPeerAdapter() {
    if (m_host) enet_host_destroy(m_host);
}

bool ENetPeerAdapter::startup(int maxConnections) {
    if (m_host || !initializeLibrary()) return false;
    m_host = enet_host_create(nullptr, static_cast<size_t>(maxConnections), 1, 0, 0);
    if (!m_host) return false;
    // Nothing larger than a relay message is reassembled from the wire.
    m_host->maximumPacketSize = RelayMessage::kMaxBytes;
    m_guid = guidText();
    return true;
}

bool ENetPeerAdapter::connect(const std::string& host, int port, int attempts, int intervalMs,
                              unsigned int data) {
    // The port is checked here because startAttempt narrows it to 16 bits, where 65536 would turn
    // into 0.
    if (!m_host || m_attempt.peer || attempts < 1 || port <= 0 || port > 65535) return false;
    m_attempt = Attempt{nullptr, host, port, attempts, intervalMs, data, {}};
    return startAttempt();
}

// Uses up one of the attempts only once ENet has taken the request: with 3 asked for, 2 are left
// after the first. The flush sends the request now instead of at the next receive.
bool ENetPeerAdapter::startAttempt() {
    ENetAddress address{};
    if (enet_address_set_host(&address, m_attempt.host.c_str()) != 0) return false;
    address.port = static_cast<enet_uint16>(m_attempt.port);
    m_attempt.peer = enet_host_connect(m_host, &address, 1, m_attempt.data);
    if (!m_attempt.peer) return false;
    // The attempt's own interval decides when it is given up, not ENet's.
    enet_peer_timeout(m_attempt.peer, 0, 3600000, 3600000);
    --m_attempt.left;
    m_attempt.started = Clock::now();
    enet_host_flush(m_host);
    return true;
}

int ENetPeerAdapter::msUntilAttemptEnds() const {
    auto spent =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_attempt.started).count();
    return std::max(0, m_attempt.intervalMs - static_cast<int>(spent));
}

// Also reached when the other side refuses, which uses up an attempt without waiting out its
// interval. With 3 attempts of 500 ms and no answer, the failure message comes after about 1500
// ms. A retry that cannot start ends the whole request at once.
bool ENetPeerAdapter::expireAttempt(NetPacket& packet) {
    enet_peer_reset(m_attempt.peer);
    m_attempt.peer = nullptr;
    if (m_attempt.left > 0 && startAttempt()) return false;
    packet = NetPacket{{kConnectionAttemptFailed}, m_attempt.host + ":" + std::to_string(m_attempt.port), ""};
    return true;
}

bool ENetPeerAdapter::receive(NetPacket& packet, int waitMs) {
    if (!m_host) return false;
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    for (;;) {
        if (m_attempt.peer && msUntilAttemptEnds() == 0 && expireAttempt(packet)) return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        int wait = static_cast<int>(std::max<long long>(0, left));
        // Wakes in time for the next retry: with 1000 ms to wait and 200 ms left of the attempt,
        // ENet is serviced for 200 ms, then the loop expires the attempt.
        if (m_attempt.peer) wait = std::min(wait, msUntilAttemptEnds());
        ENetEvent event;
        int serviced = enet_host_service(m_host, &event, static_cast<enet_uint32>(wait));
        if (serviced < 0) return false;
        if (serviced > 0) {
            // An event that yields no message does not end the call. The deadline is tested only
            // when ENet had nothing to report, so even a wait of 0 works through pending events.
            if (translate(event, packet)) return true;
            continue;
        }
        if (Clock::now() >= deadline) return false;
    }
}

bool ENetPeerAdapter::translate(const ENetEvent& event, NetPacket& packet) {
    std::string address = addressText(event.peer->address);
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            if (event.peer != m_attempt.peer) {
                enet_peer_disconnect_now(event.peer, 0);
                engine::log("refused a connection from %s", address.c_str());
                return false;
            }
            // Out of m_attempt, the peer is no longer subject to the attempt's interval, so the
            // hour-long timeout gives way to the real one. With equal minimum and maximum, ENet
            // goes by time alone, not by its count of resends.
            m_attempt.peer = nullptr;
            enet_peer_timeout(event.peer, 0, static_cast<enet_uint32>(m_timeoutMs),
                              static_cast<enet_uint32>(m_timeoutMs));
            m_connected[address] = event.peer;
            packet = NetPacket{{kConnectionAccepted}, address, peerGuid(event.peer)};
            return true;
        case ENET_EVENT_TYPE_RECEIVE: {
            // Copied and released before anyone looks at it.
            NetPacket copy{{event.packet->data, event.packet->data + event.packet->dataLength},
                           address,
                           peerGuid(event.peer)};
            enet_packet_destroy(event.packet);
            // Ids below 130 are reserved for messages made here, so a remote packet cannot pass
            // for a kDisconnection. An empty packet has id 0 and is dropped too.
            if (copy.id() < kFirstUserMessage) {
                engine::log("dropped a packet of %zu bytes from %s: not a user message", copy.data.size(),
                            address.c_str());
                return false;
            }
            packet = std::move(copy);
            return true;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            if (event.peer == m_attempt.peer) return expireAttempt(packet);
            auto known = m_connected.find(address);
            // The entry must hold this very peer, or the end of an old connection would remove a
            // newer one under the same address.
            if (known == m_connected.end() || known->second != event.peer) return false;
            m_connected.erase(known);
            unsigned char id = event.data == kGracefulDisconnect ? kDisconnection : kConnectionLost;
            packet = NetPacket{{id}, address, peerGuid(event.peer)};
            return true;
        }
        case ENET_EVENT_TYPE_NONE:
            break;
    }
    return false;
}

bool ENetPeerAdapter::isConnected(const std::string& address) const {
    auto known = m_connected.find(address);
    return known != m_connected.end() && known->second->state == ENET_PEER_STATE_CONNECTED;
}

// True means queued with ENet, not delivered. ENet owns the packet once enet_peer_send succeeds;
// after a failure it is still ours to destroy.
bool ENetPeerAdapter::send(const std::vector<unsigned char>& data, const std::string& address) {
    auto known = m_connected.find(address);
    if (!m_host || known == m_connected.end() || data.empty()) return false;
    ENetPacket* packet = enet_packet_create(data.data(), data.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet) return false;
    if (enet_peer_send(known->second, 0, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }
    enet_host_flush(m_host);
    return true;
}

void ENetPeerAdapter::shutdown(int waitMs) {
    if (!m_host) return;
    for (const auto& [address, peer] : m_connected) enet_peer_disconnect(peer, kGracefulDisconnect);
    enet_host_flush(m_host);
    auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, waitMs));
    ENetEvent event;
    // The goodbyes need servicing to be sent and acknowledged, so this runs for the full waitMs
    // unless ENet fails. Messages arriving meanwhile are discarded.
    for (int serviced = 0; Clock::now() < deadline && serviced >= 0;) {
        serviced = enet_host_service(m_host, &event, 1);
        if (serviced > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    enet_host_destroy(m_host);
    m_host = nullptr;
    m_connected.clear();
    m_attempt = Attempt{};
}
