#pragma once

#include <memory>
#include <string>
#include <vector>

#include "NetWork/commonP2PFrameWork.h"

class IDuelClient;

// The joining side of a live duel: requests go through the relay to the
// host's server, and the host's messages come back the same way. Requests
// made while not connected wait for the host's RSP_PlayerEnter.
class P2PClient : public commonP2PFrameWork {
public:
    explicit P2PClient(PeerFactory peerFactory = defaultPeerFactory());

    // 0 joined, 1 no peer or no relay (then not connected).
    int clientInit(std::shared_ptr<IDuelClient> client, std::string room);

    bool isConnect() override { return m_connected; }
    void sentToServer(const std::shared_ptr<GameEvent>& event) override;
    void sentToClient(const std::shared_ptr<GameEvent>&, int) override {}
    void tick(unsigned long t) override;
    void onExit() override { leave(); }

    size_t queuedRequests() const { return m_queue.size(); }

private:
    void onRelayAccepted() override { m_connected = true; }
    void onRelayLost(const NetPacket& packet) override;
    void onControl(int command, const NetPacket& packet) override;
    void onFrame(const NetPacket& packet) override;
    void flushQueue();

    bool m_connected = false;
    std::shared_ptr<IDuelClient> m_client;
    std::vector<std::shared_ptr<GameEvent>> m_queue;
};
