#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// The duel relay: devices join rooms of at most two members, a host and a
// client, and the relay passes event frames between the two. Whether a
// device hosts comes with its connection's data word, beside the protocol
// version.
class RelayServer {
public:
    struct Options {
        std::string bindHost = "0.0.0.0";
        // 0 picks a free port (see port()).
        int port = 61111;
        int maxRooms = 256;
        int maxRoomName = 64;
        int maxMessageBytes = 64 * 1024;
        // Silence after which a member counts as lost.
        int timeoutMs = 15000;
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
    // Handles what arrives within waitMs.
    void poll(int waitMs);
    // Says goodbye to every connection and closes the socket.
    void shutdown();

private:
    struct Member {
        bool hosting = false;
        std::string room;
    };
    struct Room {
        _ENetPeer* host = nullptr;
        _ENetPeer* client = nullptr;
    };

    void handle(const _ENetEvent& event);
    void onConnect(_ENetPeer* peer, unsigned int data);
    void onMessage(_ENetPeer* peer, const std::vector<unsigned char>& bytes);
    void join(_ENetPeer* peer, Member& member, const std::string& room);
    void relay(_ENetPeer* peer, const Member& member, const std::string& room,
               const std::vector<unsigned char>& bytes, size_t frameOffset);
    void leave(_ENetPeer* peer, Member& member, const char* how);
    void refuse(_ENetPeer* peer, const std::string& why);
    void sendTo(_ENetPeer* peer, const unsigned char* data, size_t size);
    void sendControl(_ENetPeer* peer, int command);
    void say(const std::string& line);
    std::string who(const _ENetPeer* peer) const;

    Options m_options;
    _ENetHost* m_host = nullptr;
    int m_port = 0;
    std::map<_ENetPeer*, Member> m_members;
    std::map<std::string, Room> m_rooms;
};
