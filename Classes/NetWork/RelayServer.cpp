/*
 * Runs the relay's event loop on one ENet host: connections are admitted, put into rooms by name,
 * and frames from one seat are sent on to the other. poll() drives everything, handing ENet events
 * to handle() and running sweep() for the deadlines, so nothing times out unless it is called
 * repeatedly after start(). Three maps share the state: m_members by peer, m_rooms by name and
 * m_perAddress by address. A member's room name and its seat in that room are set together in
 * join() and cleared together in leave(), while forget() undoes what onConnect() counted. Log
 * lines about bad input pass through reject(), which limits their rate.
 */
#include "NetWork/RelayServer.h"

#include <enet/enet.h>

#include <thread>

#include "NetWork/ENetPeerAdapter.h"
#include "platform/base/Log.h"

namespace {
// Two members per room, plus room for peers that have not joined yet.
constexpr int kPeersPerRoom = 3;
// Event ids of the battle protocol; a frame must begin with one.
constexpr unsigned short kFirstEventId = 133;
constexpr unsigned short kLastEventId = 192;
// Deadlines are checked this often; they are a few seconds long.
constexpr auto kSweepInterval = std::chrono::milliseconds(50);
// Length of the window in which reject() counts its lines; the first call after it has run out
// starts a new one.
constexpr auto kRejectionWindow = std::chrono::seconds(1);
// What one member may keep buffered in the relay: a few whole messages.
constexpr size_t kWaitingMessages = 8;

// The id is read low byte first: bytes 85 00 (hex) give 133 and pass, c1 00 gives 193 and fails.
// The size test comes first, so a frame of fewer than two bytes is turned down without being read.
bool isEventFrame(const unsigned char* data, size_t size, size_t offset) {
    if (size < offset + 2) return false;
    unsigned short id = static_cast<unsigned short>(data[offset] | data[offset + 1] << 8);
    return id >= kFirstEventId && id <= kLastEventId;
}

// A room name as the log shows it: printable ASCII as it is, every other
// byte (and the backslash and the quote) as \xNN, so no name can forge or
// break a line.
std::string printable(const std::string& name) {
    static const char kHex[] = "0123456789abcdef";
    std::string text = "\"";
    for (char c : name) {
        // Plain char may be signed; without the cast a byte such as 0xe9 would be negative and
        // index kHex out of bounds.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"') {
            text += c;
        } else {
            // High half first, then low half: a newline (0x0a) becomes \x0a.
            text += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
        }
    }
    return text + "\"";
}

// Bytes from 0x80 up pass, so UTF-8 names are allowed; only 0x00 to 0x1f and 0x7f count as control
// bytes.
bool hasControlBytes(const std::string& name) {
    for (char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

// The whole word is compared, so a right version with any unexpected extra bit is turned away too.
bool isProtocolWord(unsigned int data) {
    return data == RelayMessage::connectionData(false) || data == RelayMessage::connectionData(true);
}
}  // namespace

RelayServer::RelayServer(Options options) : m_options(std::move(options)) {}

RelayServer::~RelayServer() {
    shutdown();
}

bool RelayServer::start() {
    // A second start() on a running relay returns false and leaves the open host alone.
    if (m_host || !ENetPeerAdapter::initializeLibrary()) return false;
    ENetAddress address{};
    if (enet_address_set_host(&address, m_options.bindHost.c_str()) != 0) return false;
    address.port = static_cast<enet_uint16>(m_options.port);
    // 256 rooms give 768 peer slots, on one channel and with no bandwidth limits. ENet refuses
    // more than 4095 peers, so maxRooms above 1365 makes this fail.
    m_host = enet_host_create(&address, static_cast<size_t>(m_options.maxRooms) * kPeersPerRoom, 1, 0, 0);
    if (!m_host) {
        say("cannot listen on " + m_options.bindHost + ":" + std::to_string(m_options.port));
        return false;
    }
    m_host->maximumPacketSize = static_cast<size_t>(m_options.maxMessageBytes);
    // Bounds the data ENet holds for one peer until it is delivered; the limit above bounds a
    // single packet.
    m_host->maximumWaitingData = static_cast<size_t>(m_options.maxMessageBytes) * kWaitingMessages;
    enet_socket_set_option(m_host->socket, ENET_SOCKOPT_RCVBUF, m_options.socketBufferBytes);
    enet_socket_set_option(m_host->socket, ENET_SOCKOPT_SNDBUF, m_options.socketBufferBytes);
    // Read back from the host, because with port 0 the system has chosen the number only now.
    m_port = m_host->address.port;
    m_nextSweep = Clock::now();
    m_rejectionWindow = Clock::now();
    say("listening on " + m_options.bindHost + ":" + std::to_string(m_port));
    return true;
}

// What a pass queues goes out together when the next pass begins (ENet sends
// before it waits): a flush per forwarded frame would cost a send for each,
// and every flush visits every peer.
void RelayServer::poll(int waitMs) {
    if (!m_host) return;
    std::this_thread::sleep_until(m_nextPass);
    // Counted from the start of the pass, so a pass that takes longer than the interval is
    // followed by the next without sleeping.
    m_nextPass = Clock::now() + std::chrono::microseconds(m_options.passIntervalUs);
    ENetEvent event;
    // Only this call waits and reads the socket. enet_host_check_events below just hands out
    // events already queued, so the loop ends when they run out; an error (negative) ends it as
    // well.
    int serviced = enet_host_service(m_host, &event, static_cast<enet_uint32>(waitMs));
    while (serviced > 0) {
        handle(event);
        serviced = enet_host_check_events(m_host, &event);
    }
    auto now = Clock::now();
    if (now >= m_nextSweep) sweep(now);
}

void RelayServer::shutdown() {
    if (!m_host) return;
    // Covers members without a room too. The disconnects are only queued here; the flush puts them
    // on the wire, and no acknowledgement is awaited.
    for (const auto& [peer, member] : m_members)
        enet_peer_disconnect(peer, ENetPeerAdapter::kGracefulDisconnect);
    enet_host_flush(m_host);
    enet_host_destroy(m_host);
    // Destroying the host frees its peers, so the pointers kept in the maps are dead and must go
    // as well. The null host turns a second shutdown(), such as the destructor's, into a no-op.
    m_host = nullptr;
    m_members.clear();
    m_rooms.clear();
    m_perAddress.clear();
    say("stopped");
}

void RelayServer::handle(const ENetEvent& event) {
    switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
            onConnect(event.peer, event.data);
            return;
        case ENET_EVENT_TYPE_RECEIVE:
            onMessage(event.peer, event.packet->data, event.packet->dataLength);
            // The message bytes belong to the packet and end here; relay() has already had them
            // copied into a new packet by then.
            enet_packet_destroy(event.packet);
            return;
        case ENET_EVENT_TYPE_DISCONNECT: {
            auto member = m_members.find(event.peer);
            // Peers turned away in onConnect() were never entered, so there is nothing to undo for
            // a peer not found here.
            if (member == m_members.end()) return;
            leave(event.peer, member->second, "lost");
            forget(event.peer);
            return;
        }
        case ENET_EVENT_TYPE_NONE:
            return;
    }
}

void RelayServer::onConnect(ENetPeer* peer, unsigned int data) {
    if (!isProtocolWord(data)) {
        reject("refused " + who(peer) + ": protocol " + std::to_string(data & 0xff) + " (data word " +
               std::to_string(data) + ")");
        // Disconnecting now raises no disconnect event, which is fine here: nothing has been
        // counted or stored for this peer yet.
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    // A new address starts at 0. With a limit of 16, the sixteenth connection sees 15 and is let
    // in, the seventeenth sees 16 and is refused.
    int& fromAddress = m_perAddress[peer->address.host];
    if (fromAddress >= m_options.maxConnectionsPerAddress) {
        reject("refused " + who(peer) + ": " + std::to_string(fromAddress) + " connections from its address");
        enet_peer_disconnect_now(peer, 0);
        return;
    }
    // Must stay paired with the m_members entry made below, since forget() lowers the count only
    // for peers it finds there.
    ++fromAddress;
    auto timeout = static_cast<enet_uint32>(m_options.timeoutMs);
    // With minimum and maximum equal, the retry limit (0 keeps ENet's default) has no say: a peer
    // is lost once a reliable packet stays unacknowledged this long. ENet's pings are reliable, so
    // idle peers are noticed too.
    enet_peer_timeout(peer, 0, timeout, timeout);
    m_members[peer] = Member{(data & RelayMessage::kHostFlag) != 0, "", Clock::now(), peer->address.host};
}

void RelayServer::onMessage(ENetPeer* peer, const unsigned char* data, size_t size) {
    auto member = m_members.find(peer);
    if (member == m_members.end()) return;
    if (size > static_cast<size_t>(m_options.maxMessageBytes)) {
        reject("dropped " + std::to_string(size) + " bytes from " + who(peer) + ": too large");
        return;
    }
    RelayMessage::Parsed message;
    std::string error;
    // A message that cannot be parsed costs only itself; the connection and its seat stay.
    if (!RelayMessage::parse(data, size, message, error)) {
        reject("dropped a message from " + who(peer) + ": " + error);
        return;
    }
    switch (message.command) {
        case RelayMessage::kJoin:
            join(peer, member->second, message.room);
            return;
        case RelayMessage::kRelay:
            relay(peer, member->second, message.room, data, size, message.frameOffset);
            return;
        case RelayMessage::kLeave:
            // A leave naming another room is ignored. A valid one frees the seat but keeps the
            // connection, which may join again.
            if (member->second.room == message.room) leave(peer, member->second, "left");
            return;
        default:
            reject("dropped a message from " + who(peer) + ": command " + std::to_string(message.command));
    }
}

void RelayServer::join(ENetPeer* peer, Member& member, const std::string& room) {
    if (room.empty() || room.size() > static_cast<size_t>(m_options.maxRoomName) || hasControlBytes(room)) {
        refuse(peer, "bad room name " + printable(room));
        return;
    }
    if (!member.room.empty()) {
        refuse(peer, "already in room " + printable(member.room));
        return;
    }
    // Looked up before operator[] below can create it, so a full table gains no entry. A room that
    // already exists takes its second member even at the limit.
    auto found = m_rooms.find(room);
    if (found == m_rooms.end() && m_rooms.size() >= static_cast<size_t>(m_options.maxRooms)) {
        refuse(peer, "no room left for " + printable(room));
        return;
    }
    Room& target = m_rooms[room];
    // A reference into the room, so assigning it fills the seat. Which seat was settled by the
    // connection's data word, not by the join message. A newly made room has both seats free, so
    // the refusal below never leaves an empty room behind.
    ENetPeer*& seat = member.hosting ? target.host : target.client;
    if (seat) {
        refuse(peer, "room " + printable(room) + " has its " + (member.hosting ? "host" : "client"));
        return;
    }
    seat = peer;
    member.room = room;
    target.alone = Clock::now();
    say(who(peer) + " joined " + printable(room) + (member.hosting ? " as host" : " as client"));
    // Whoever came second, it is the host that hears the room is full. A client without a host is
    // told so at once; a host waiting alone hears nothing.
    if (target.host && target.client) {
        sendControl(target.host, RelayMessage::kPlayerJoined);
    } else if (!member.hosting) {
        sendControl(peer, RelayMessage::kNoHost);
    }
}

void RelayServer::relay(ENetPeer* peer, const Member& member, const std::string& room,
                        const unsigned char* data, size_t size, size_t frameOffset) {
    // The test for an empty room is needed: a member that has not joined has the name "" and would
    // match a frame with an empty room name.
    if (member.room.empty() || member.room != room) {
        reject("dropped a frame from " + who(peer) + ": not in room " + printable(room));
        return;
    }
    if (!isEventFrame(data, size, frameOffset)) {
        reject("dropped a frame from " + who(peer) + ": no event");
        return;
    }
    // operator[] creates nothing here: a member's non-empty room name means its room exists.
    const Room& target = m_rooms[room];
    ENetPeer* other = peer == target.host ? target.client : target.host;
    // Only the frame goes on, without the relay's own header. isEventFrame() has shown at least
    // two bytes after the offset, so the subtraction cannot wrap. With the other seat empty the
    // frame is discarded.
    if (other) sendTo(other, data + frameOffset, size - frameOffset);
}

// Frees the seat but leaves the peer connected and in m_members; ending the connection is up to
// the caller. The text in how becomes the middle of the log line.
void RelayServer::leave(ENetPeer* peer, Member& member, const char* how) {
    if (member.room.empty()) return;
    auto room = m_rooms.find(member.room);
    say(who(peer) + " " + how + " " + printable(member.room));
    // Cleared only after the look-up and the log line, which both need the name.
    member.room.clear();
    if (room == m_rooms.end()) return;
    Room& seats = room->second;
    (seats.host == peer ? seats.host : seats.client) = nullptr;
    ENetPeer* other = seats.host ? seats.host : seats.client;
    if (other) {
        // The lone wait starts afresh for the one who stays, however long the duel lasted.
        seats.alone = Clock::now();
        sendControl(other, RelayMessage::kPeerLeft);
    } else {
        // An empty room must go, or it would keep counting against maxRooms.
        m_rooms.erase(room);
    }
}

// Unlike drop(), this lets queued packets go out first and keeps the member's entry, and any seat
// it has, until the disconnect event or a sweep clears them.
void RelayServer::refuse(ENetPeer* peer, const std::string& why) {
    reject("refused " + who(peer) + ": " + why);
    enet_peer_disconnect_later(peer, ENetPeerAdapter::kGracefulDisconnect);
}

// ENet raises no event for an immediate disconnect, so the clean-up is done here. leave() must
// come before forget(), which erases the member it works on.
void RelayServer::drop(ENetPeer* peer, const std::string& why) {
    auto member = m_members.find(peer);
    if (member != m_members.end()) leave(peer, member->second, why.c_str());
    forget(peer);
    enet_peer_disconnect_now(peer, ENetPeerAdapter::kGracefulDisconnect);
}

void RelayServer::forget(ENetPeer* peer) {
    auto member = m_members.find(peer);
    if (member == m_members.end()) return;
    auto count = m_perAddress.find(member->second.host);
    // The last connection of an address removes its entry, so the map does not grow with addresses
    // long gone.
    if (count != m_perAddress.end() && --count->second <= 0) m_perAddress.erase(count);
    m_members.erase(member);
}

void RelayServer::sweep(Clock::time_point now) {
    m_nextSweep = now + kSweepInterval;
    // Also called here so that held rejections are reported even when no further one arrives.
    reportHeldRejections(now);
    // Collected first and dropped afterwards, because drop() erases from the map being walked. The
    // same holds for the lone members below.
    std::vector<ENetPeer*> late;
    for (const auto& [peer, member] : m_members) {
        // The deadline runs from connecting, not from leaving a room: with 5000 ms, a member that
        // leaves after a minute and has no new room by the next sweep is dropped.
        if (member.room.empty() &&
            now - member.connected >= std::chrono::milliseconds(m_options.joinDeadlineMs))
            late.push_back(peer);
    }
    for (ENetPeer* peer : late) {
        reject("dropped " + who(peer) + ": no join within " + std::to_string(m_options.joinDeadlineMs) +
               " ms");
        drop(peer, "");
    }
    std::vector<ENetPeer*> lone;
    for (const auto& [name, room] : m_rooms) {
        // True when exactly one seat is taken.
        if ((room.host == nullptr) != (room.client == nullptr) &&
            now - room.alone >= std::chrono::milliseconds(m_options.loneMemberMs)) {
            lone.push_back(room.host ? room.host : room.client);
        }
    }
    for (ENetPeer* peer : lone) drop(peer, "was alone too long in");
}

void RelayServer::sendTo(ENetPeer* peer, const unsigned char* data, size_t size) {
    ENetPacket* packet = enet_packet_create(data, size, ENET_PACKET_FLAG_RELIABLE);
    // A successful send hands the packet to ENet; after a failed one it is still ours and would
    // leak.
    if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void RelayServer::sendControl(ENetPeer* peer, int command) {
    auto bytes = RelayMessage::control(command);
    sendTo(peer, bytes.data(), bytes.size());
}

void RelayServer::say(const std::string& line) {
    if (m_options.log) {
        m_options.log(line);
    } else {
        // The line goes in as an argument, since a room name may contain percent signs that must
        // not be read as a format.
        engine::log("%s", line.c_str());
    }
}

// A flood of bad packets must not become a flood of log lines.
void RelayServer::reject(const std::string& line) {
    auto now = Clock::now();
    // Starts a new window first if the old one is over. With a limit of 20, fifty rejections in
    // one window give 20 lines, and later a single line telling of 30 more.
    reportHeldRejections(now);
    if (m_rejectionLines < m_options.rejectionLinesPerSecond) {
        ++m_rejectionLines;
        say(line);
    } else {
        ++m_rejectionsHeld;
    }
}

void RelayServer::reportHeldRejections(Clock::time_point now) {
    if (now - m_rejectionWindow < kRejectionWindow) return;
    if (m_rejectionsHeld > 0) say(std::to_string(m_rejectionsHeld) + " more rejections not logged");
    m_rejectionWindow = now;
    m_rejectionLines = 0;
    m_rejectionsHeld = 0;
}

std::string RelayServer::who(const ENetPeer* peer) const {
    return ENetPeerAdapter::addressText(peer->address);
}
