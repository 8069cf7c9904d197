#include "NetWork/RelayServer.h"

#include <enet/enet.h>

#include "NetWork/ENetPeerAdapter.h"
#include "NetWork/RelayMessage.h"
#include "platform/base/Log.h"

namespace {
// Two members per room, plus room for peers that have not joined yet.
constexpr int kPeersPerRoom = 3;
// Event ids of the battle protocol; a frame must begin with one.
constexpr unsigned short kFirstEventId = 133;
constexpr unsigned short kLastEventId = 192;

bool isEventFrame(const std::vector<unsigned char>& bytes, size_t offset) {
    if (bytes.size() < offset + 2) return false;
    unsigned short id = static_cast<unsigned short>(bytes[offset] | bytes[offset + 1] << 8);
    return id >= kFirstEventId && id <= kLastEventId;
}
}  // namespace

RelayServer::RelayServer(Options options) : m_options(std::move(options)) {}

RelayServer::~RelayServer() {
    shutdown();
}

bool RelayServer::start() {
    if (m_host || !ENetPeerAdapter::initializeLibrary()) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, m_options.bindHost.c_str()) != 0) return false;
    address.port = static_cast<enet_uint16>(m_options.port);
    m_host = enet_host_create(&address, static_cast<size_t>(m_options.maxRooms) * kPeersPerRoom, 1, 0, 0);
    if (!m_host) {
        say("cannot listen on " + m_options.bindHost + ":" + std::to_string(m_options.port));
        return false;
    }
    m_port = m_host->address.port;
    say("listening on " + m_options.bindHost + ":" + std::to_string(m_port));
    return true;
}

void RelayServer::poll(int waitMs) {
    if (!m_host) return;
    ENetEvent event;
    for (int serviced = enet_host_service(m_host, &event, static_cast<enet_uint32>(waitMs)); serviced > 0;
         serviced = enet_host_service(m_host, &event, 0)) {
        handle(event);
    }
}

void RelayServer::shutdown() {
    if (!m_host) return;
    for (const auto& [peer, member] : m_members)
        enet_peer_disconnect(peer, ENetPeerAdapter::kGracefulDisconnect);
    enet_host_flush(m_host);
    enet_host_destroy(m_host);
    m_host = nullptr;
    m_members.clear();
    m_rooms.clear();
    say("stopped");
}

void RelayServer::handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnect(event.peer, event.data);
            return;
        case ENET_EVENT_TYPE_RECEIVE: {
            std::vector<unsigned char> bytes(event.packet->data,
                                             event.packet->data + event.packet->dataLength);
            enet_packet_destroy(event.packet);
            onMessage(event.peer, bytes);
            return;
        }
        case ENET_EVENT_TYPE_DISCONNECT: {
            auto member = m_members.find(event.peer);
            if (member == m_members.end()) return;
            leave(event.peer, member->second, "lost");
            m_members.erase(member);
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void RelayServer::onConnect(ENetPeer* peer, unsigned int data) {
    if ((data & 0xff) != RelayMessage::kProtocolVersion) {
        say("refused " + who(peer) + ": protocol " + std::to_string(data & 0xff));
        enet_peer_disconnect(peer, 0);
        return;
    }
    auto timeout = static_cast<enet_uint32>(m_options.timeoutMs);
    enet_peer_timeout(peer, 0, timeout, timeout);
    m_members[peer] = Member{(data & RelayMessage::kHostFlag) != 0, ""};
}

void RelayServer::onMessage(ENetPeer* peer, const std::vector<unsigned char>& bytes) {
    auto member = m_members.find(peer);
    if (member == m_members.end()) return;
    if (bytes.size() > static_cast<size_t>(m_options.maxMessageBytes)) {
        say("dropped " + std::to_string(bytes.size()) + " bytes from " + who(peer) + ": too large");
        return;
    }
    RelayMessage::Parsed message;
    std::string error;
    if (!RelayMessage::parse(bytes, message, error)) {
        say("dropped a message from " + who(peer) + ": " + error);
        return;
    }
    switch (message.command) {
        case RelayMessage::kJoin:
            join(peer, member->second, message.room);
            return;
        case RelayMessage::kRelay:
            relay(peer, member->second, message.room, bytes, message.frameOffset);
            return;
        case RelayMessage::kLeave:
            if (member->second.room == message.room) leave(peer, member->second, "left");
            return;
        default:
            say("dropped a message from " + who(peer) + ": command " + std::to_string(message.command));
    }
}

void RelayServer::join(ENetPeer* peer, Member& member, const std::string& room) {
    if (room.empty() || room.size() > static_cast<size_t>(m_options.maxRoomName)) {
        refuse(peer, "bad room name");
        return;
    }
    if (!member.room.empty()) {
        refuse(peer, "already in room " + member.room);
        return;
    }
    auto found = m_rooms.find(room);
    if (found == m_rooms.end() && m_rooms.size() >= static_cast<size_t>(m_options.maxRooms)) {
        refuse(peer, "no room left for " + room);
        return;
    }
    Room& target = m_rooms[room];
    ENetPeer*& seat = member.hosting ? target.host : target.client;
    if (seat) {
        refuse(peer, "room " + room + " has its " + (member.hosting ? "host" : "client"));
        return;
    }
    seat = peer;
    member.room = room;
    say(who(peer) + " joined " + room + (member.hosting ? " as host" : " as client"));
    if (target.host && target.client) {
        sendControl(target.host, RelayMessage::kPlayerJoined);
    } else if (!member.hosting) {
        sendControl(peer, RelayMessage::kNoHost);
    }
}

void RelayServer::relay(ENetPeer* peer, const Member& member, const std::string& room,
                        const std::vector<unsigned char>& bytes, size_t frameOffset) {
    if (member.room.empty() || member.room != room) {
        say("dropped a frame from " + who(peer) + ": not in room " + room);
        return;
    }
    if (!isEventFrame(bytes, frameOffset)) {
        say("dropped a frame from " + who(peer) + ": no event");
        return;
    }
    const Room& target = m_rooms[room];
    ENetPeer* other = peer == target.host ? target.client : target.host;
    if (other) sendTo(other, bytes.data() + frameOffset, bytes.size() - frameOffset);
}

void RelayServer::leave(ENetPeer* peer, Member& member, const char* how) {
    if (member.room.empty()) return;
    auto room = m_rooms.find(member.room);
    say(who(peer) + " " + how + " " + member.room);
    member.room.clear();
    if (room == m_rooms.end()) return;
    Room& seats = room->second;
    (seats.host == peer ? seats.host : seats.client) = nullptr;
    ENetPeer* other = seats.host ? seats.host : seats.client;
    if (other) {
        sendControl(other, RelayMessage::kPeerLeft);
    } else {
        m_rooms.erase(room);
    }
}

void RelayServer::refuse(ENetPeer* peer, const std::string& why) {
    say("refused " + who(peer) + ": " + why);
    enet_peer_disconnect_later(peer, ENetPeerAdapter::kGracefulDisconnect);
}

void RelayServer::sendTo(ENetPeer* peer, const unsigned char* data, size_t size) {
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
    enet_host_flush(m_host);
}

void RelayServer::sendControl(ENetPeer* peer, int command) {
    auto bytes = RelayMessage::control(command);
    sendTo(peer, bytes.data(), bytes.size());
}

void RelayServer::say(const std::string& line) {
    if (m_options.log) {
        m_options.log(line);
    } else {
        engine::log("%s", line.c_str());
    }
}

std::string RelayServer::who(const ENetPeer* peer) const {
    return ENetPeerAdapter::addressText(peer->address);
}
