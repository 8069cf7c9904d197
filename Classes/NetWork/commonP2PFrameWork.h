#pragma once

#include <functional>
#include <memory>
#include <string>

#include "NetWork/INetPeer.h"
#include "NetWork/INetWork.h"

class GameEvent;

// What both duel transports share: their networking peer, the connection to
// the relay and the relay's join, relay and leave messages.
class commonP2PFrameWork : public INetWork {
public:
    using PeerFactory = std::function<std::unique_ptr<INetPeer>()>;
    static PeerFactory defaultPeerFactory();

    static constexpr int kRelayPort = 61111;
    static constexpr int kMaxConnections = 32;
    static constexpr int kTimeoutMs = 15000;
    static constexpr int kConnectAttempts = 12;
    static constexpr int kConnectIntervalMs = 500;

    commonP2PFrameWork(bool hosting, PeerFactory peerFactory);
    ~commonP2PFrameWork() override;

    int getNetWorkType() override { return 2; }

    bool init(INetPeer* peer, const std::string& room);
    void exit(INetPeer* peer);
    bool connectToMasterServer(INetPeer* peer);
    virtual void onReceive(const NetPacket&) {}

    void setRelayPort(int port) { m_relayPort = port; }
    void setConnectAttempts(int attempts, int intervalMs);
    const std::string& getRelayAddress() const { return m_relayAddress; }

protected:
    // A started peer, or empty when it cannot start.
    std::unique_ptr<INetPeer> startPeer();
    // Joins the room through a new peer; false, with no peer left, when the
    // peer cannot start or the relay cannot be reached.
    bool startAndJoin(const std::string& relayHost, const std::string& room);
    bool sendRelay(const std::shared_ptr<GameEvent>& event, const std::string& address);
    // Leaves the room and drops the peer; harmless when repeated.
    void leave();
    // The event of a frame from the relay, or empty (logged) when the bytes
    // are not one.
    std::shared_ptr<GameEvent> decodeFrame(const NetPacket& packet) const;

    // Sorts a received packet by its first byte into the hooks below. The
    // relay closing on a device leaves it as stranded as losing the relay,
    // so both end in onRelayLost.
    void dispatch(const NetPacket& packet);
    virtual void onRelayAccepted() {}
    virtual void onRelayLost(const NetPacket& packet) = 0;
    virtual void onControl(int command, const NetPacket& packet) = 0;
    virtual void onFrame(const NetPacket& packet) = 0;

    std::unique_ptr<INetPeer> m_peer;
    std::string m_relayHost;

private:
    bool m_hosting;
    PeerFactory m_peerFactory;
    std::string m_room;
    std::string m_myGUID;
    std::string m_relayAddress;
    std::string m_relayGUID;
    int m_relayPort = kRelayPort;
    int m_connectAttempts = kConnectAttempts;
    int m_connectIntervalMs = kConnectIntervalMs;
};
