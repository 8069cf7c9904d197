/*
 * Wraps one ENet host with one outgoing connection, which makes progress only while a test pumps
 * it. Each pump hands ENet's events to take(), which sets two flags that are never cleared and
 * queues copies of received packets. The waiting calls repeat short pumps until a condition holds,
 * so handshake, acknowledgements and timeouts all depend on the test calling them in time.
 */
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <vector>

#include "NetWork/ENetPeerAdapter.h"

// A bare ENet connection to a relay on 127.0.0.1: any data word, any bytes,
// packets of any size, so a test can be every kind of bad device.
class RawRelayClient {
public:
    using Bytes = std::vector<unsigned char>;

    // Only starts the handshake; the connection stands once waitConnected() has pumped it through.
    // The data word travels with the connect request.
    RawRelayClient(int port, unsigned int data) {
        ENetPeerAdapter::initializeLibrary();
        m_host = enet_host_create(nullptr, 1, 1, 0, 0);
        // ENet refuses to send a packet above this size, so it sits far above the limits under
        // test.
        m_host->maximumPacketSize = 16 * 1024 * 1024;
        ENetAddress address{};
        enet_address_set_host(&address, "127.0.0.1");
        address.port = static_cast<enet_uint16>(port);
        m_peer = enet_host_connect(m_host, &address, 1, data);
    }
    // Destroying the host tells the other side nothing; the relay finds out through its own
    // timeout.
    ~RawRelayClient() { enet_host_destroy(m_host); }
    RawRelayClient(const RawRelayClient&) = delete;
    RawRelayClient& operator=(const RawRelayClient&) = delete;

    // Services the connection for ms, keeping what arrives.
    void pump(int ms) {
        // The body runs before the time is checked, so pump(0) still services the connection once.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            ENetEvent event;
            while (enet_host_service(m_host, &event, 1) > 0) take(event);
        } while (std::chrono::steady_clock::now() < deadline);
    }
    // Services until the condition holds or ms ran out.
    template <class Condition>
    bool pumpUntil(Condition done, int ms = 3000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pump(2);
        }
        return true;
    }
    bool waitConnected() {
        // A disconnect ends the wait early instead of letting it run to the full 3 seconds.
        return pumpUntil([&] { return m_connected || m_disconnected; }) && m_connected;
    }
    bool waitDisconnected(int ms = 3000) {
        return pumpUntil([&] { return m_disconnected; }, ms);
    }
    // Nothing is sent once the relay has disconnected it.
    void send(const Bytes& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes ownership of the packet only when the send succeeds; on failure it must be
        // freed here.
        if (enet_peer_send(m_peer, 0, packet) != 0) enet_packet_destroy(packet);
        // Puts the packet on the wire now, without waiting for the next pump.
        enet_host_flush(m_host);
    }

    bool connected() const { return m_connected && !m_disconnected; }
    bool disconnected() const { return m_disconnected; }
    std::deque<Bytes>& received() { return m_received; }

private:
    void take(const ENetEvent& event) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                m_connected = true;
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                m_disconnected = true;
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                // The bytes are copied because the packet belongs to the receiver and is destroyed
                // on the next line.
                m_received.emplace_back(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
        }
    }

    ENetHost* m_host = nullptr;
    // Owned by m_host and freed with it.
    ENetPeer* m_peer = nullptr;
    bool m_connected = false;
    bool m_disconnected = false;
    std::deque<Bytes> m_received;
};
