#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "NetWork/RelayMessage.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// The duel relay: devices join rooms of at most two members, a host and a
// client, and the relay passes event frames between the two. Whether a
// device hosts comes with its connection's data word, beside the protocol
// version.
//
// Nobody holds its resources for long without a duel: a connection that has
// not joined a room within the join deadline is dropped, one address holds
// at most a bounded number of connections, and a member left alone in its
// room is dropped after the lone wait. Rejections are logged at a bounded
// rate; room names appear in the log escaped.
class RelayServer {
public:
    struct Options {
        std::string bindHost = "0.0.0.0";
        // 0 picks a free port (see port()).
        int port = 61111;
        int maxRooms = 256;
        int maxRoomName = 64;
        // Also ENet's packet bound: nothing larger is reassembled.
        int maxMessageBytes = RelayMessage::kMaxBytes;
        // Silence after which a member counts as lost.
        int timeoutMs = 15000;
        int joinDeadlineMs = 5000;
        int maxConnectionsPerAddress = 16;
        // Longer than the matchmaking's 15 s wait for the other device.
        int loneMemberMs = 30000;
        int rejectionLinesPerSecond = 20;
        // Passes begin at most this often, so that each handles many packets:
        // every pass visits every peer, whether it has anything or not.
        int passIntervalUs = 1000;
        // Bursts of a thousand rooms fit; the kernel may grant less.
        int socketBufferBytes = 4 * 1024 * 1024;
        // Where joins, leaves and refusals are told; engine::log when empty.
        std::function<void(const std::string&)> log;
    };

    explicit RelayServer(Options options);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    // Binds the socket; false when it cannot.
    bool start();
    int port() const { return m_port; }
    // Sends what the last pass queued, then handles what arrives within
    // waitMs. Called in a loop.
    void poll(int waitMs);
    // Says goodbye to every connection and closes the socket.
    void shutdown();

private:
    using Clock = std::chrono::steady_clock;

    struct Member {
        bool hosting = false;
        std::string room;
        Clock::time_point connected;
        // The address it is counted under (ENet may reuse the peer).
        unsigned int host = 0;
    };
    struct Room {
        _ENetPeer* host = nullptr;
        _ENetPeer* client = nullptr;
        // When the room last became a room of one.
        Clock::time_point alone;
    };

    void handle(const _ENetEvent& event);
    void onConnect(_ENetPeer* peer, unsigned int data);
    void onMessage(_ENetPeer* peer, const unsigned char* data, size_t size);
    void join(_ENetPeer* peer, Member& member, const std::string& room);
    void relay(_ENetPeer* peer, const Member& member, const std::string& room, const unsigned char* data,
               size_t size, size_t frameOffset);
    void leave(_ENetPeer* peer, Member& member, const char* how);
    void refuse(_ENetPeer* peer, const std::string& why);
    // Disconnects at once and forgets the peer.
    void drop(_ENetPeer* peer, const std::string& why);
    void forget(_ENetPeer* peer);
    void sweep(Clock::time_point now);
    void sendTo(_ENetPeer* peer, const unsigned char* data, size_t size);
    void sendControl(_ENetPeer* peer, int command);
    void say(const std::string& line);
    void reject(const std::string& line);
    void reportHeldRejections(Clock::time_point now);
    std::string who(const _ENetPeer* peer) const;

    Options m_options;
    _ENetHost* m_host = nullptr;
    int m_port = 0;
    std::map<_ENetPeer*, Member> m_members;
    std::map<std::string, Room> m_rooms;
    std::map<unsigned int, int> m_perAddress;
    Clock::time_point m_nextPass;
    Clock::time_point m_nextSweep;
    Clock::time_point m_rejectionWindow;
    int m_rejectionLines = 0;
    int m_rejectionsHeld = 0;
};
