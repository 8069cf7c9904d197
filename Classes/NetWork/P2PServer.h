#pragma once

#include <map>
#include <memory>
#include <string>

#include "NetWork/RakNetPlayer.h"
#include "NetWork/commonP2PFrameWork.h"

class IDuelClient;
class ServerLogic;

// The hosting side of a live duel: runs the embedded server for both
// devices. Its own client is served in-process; the opponent, announced by
// the relay, is reached through it.
class P2PServer : public commonP2PFrameWork {
public:
    explicit P2PServer(PeerFactory peerFactory = defaultPeerFactory());
    ~P2PServer() override;

    // 0 hosting (also when already started), 1 no peer or no relay.
    int serverInit(std::shared_ptr<IDuelClient> client, std::string room);

    bool isConnect() override { return true; }
    void sentToServer(const std::shared_ptr<GameEvent>& event) override;
    void sentToClient(const std::shared_ptr<GameEvent>& event, int pid) override;
    void tick(unsigned long t) override;
    void onExit() override { leave(); }

    const std::shared_ptr<ServerLogic>& getServerLogic() const { return m_server; }
    const std::map<int, RakNetPlayer>& getPlayers() const { return m_players; }

private:
    void onRelayLost(const NetPacket& packet) override;
    void onControl(int command, const NetPacket& packet) override;
    void onFrame(const NetPacket& packet) override;
    void newConnection(const NetPacket& packet);
    void lostConnection(const NetPacket& packet);
    // The pid of the local or of the remote player; 0 when none is recorded.
    int findPID(bool local) const;

    std::shared_ptr<ServerLogic> m_server;
    std::shared_ptr<IDuelClient> m_client;
    std::map<int, RakNetPlayer> m_players;
};
