#pragma once

#include <chrono>
#include <map>
#include <string>

#include "NetWork/INetPeer.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetAddress;

// INetPeer over ENet. It only connects out: connection requests from others
// are refused. A peer that says goodbye sends kGracefulDisconnect with its
// disconnection, so the other side tells kDisconnection from kConnectionLost.
class ENetPeerAdapter : public INetPeer {
public:
    static constexpr unsigned int kGracefulDisconnect = 1;

    // Once per process; false when ENet cannot start.
    static bool initializeLibrary();
    static std::string addressText(const _ENetAddress& address);

    ENetPeerAdapter() = default;
    // Closes without a goodbye, as a process that dies would.
    ~ENetPeerAdapter() override;
    ENetPeerAdapter(const ENetPeerAdapter&) = delete;
    ENetPeerAdapter& operator=(const ENetPeerAdapter&) = delete;

    bool startup(int maxConnections) override;
    void setTimeoutTime(int ms) override { m_timeoutMs = ms; }
    bool connect(const std::string& host, int port, int attempts, int intervalMs, unsigned int data) override;
    bool receive(NetPacket& packet, int waitMs) override;
    bool isConnected(const std::string& address) const override;
    bool send(const std::vector<unsigned char>& data, const std::string& address) override;
    std::string getMyGUID() const override { return m_guid; }
    void shutdown(int waitMs) override;

private:
    using Clock = std::chrono::steady_clock;

    struct Attempt {
        _ENetPeer* peer = nullptr;
        std::string host;
        int port = 0;
        int left = 0;
        int intervalMs = 0;
        unsigned int data = 0;
        Clock::time_point started;
    };

    bool startAttempt();
    // Gives up on an attempt that ran its interval; true when that was the
    // last and the failure message is in packet.
    bool expireAttempt(NetPacket& packet);
    bool translate(const struct _ENetEvent& event, NetPacket& packet);
    int msUntilAttemptEnds() const;

    _ENetHost* m_host = nullptr;
    std::map<std::string, _ENetPeer*> m_connected;
    Attempt m_attempt;
    int m_timeoutMs = 15000;
    std::string m_guid;
};
