#pragma once

#include <memory>
#include <string>
#include <vector>

class GameEvent;

// The messages between the duel devices and the relay, in the wire encoding:
// to the relay the marker, a command, the room and (relaying) an event frame;
// from the relay a control message (marker, command) or a bare event frame.
class RelayMessage {
public:
    static constexpr int kMarker = 131;
    // Largest message either side sends or takes; events are far smaller.
    static constexpr int kMaxBytes = 64 * 1024;
    enum Command { kJoin = 1, kRelay = 2, kLeave = 3 };
    // Control commands the relay sends to a member.
    enum Control { kPlayerJoined = 1, kPeerLeft = 2, kNoHost = 3 };
    // The connection's data word: protocol version, and whether the device
    // hosts the room (the join message cannot say).
    static constexpr unsigned int kProtocolVersion = 6;
    static constexpr unsigned int kHostFlag = 0x100;
    static unsigned int connectionData(bool hosting) { return kProtocolVersion | (hosting ? kHostFlag : 0); }

    struct Parsed {
        int command = 0;
        // As sent: a zero byte does not end it.
        std::string room;
        // Where the event frame begins (the end when there is none).
        size_t frameOffset = 0;
    };

    static std::vector<unsigned char> encode(int command, const std::string& room,
                                             const std::shared_ptr<GameEvent>& event = nullptr);
    static std::vector<unsigned char> control(int command);
    static std::vector<unsigned char> frame(const std::shared_ptr<GameEvent>& event);

    static bool isControl(const std::vector<unsigned char>& bytes) {
        return !bytes.empty() && bytes[0] == kMarker;
    }
    // False, with the reason in error, for bytes that are not a whole message.
    // Only the header is read; the event frame stays where it is.
    static bool parse(const unsigned char* data, size_t size, Parsed& message, std::string& error);
    static bool parse(const std::vector<unsigned char>& bytes, Parsed& message, std::string& error) {
        return parse(bytes.data(), bytes.size(), message, error);
    }
    static bool parseControl(const std::vector<unsigned char>& bytes, int& command);
    // The event of a frame; empty, with the reason in error, when the bytes
    // do not decode or name no event class.
    static std::shared_ptr<GameEvent> decodeEvent(const unsigned char* data, size_t size, std::string& error);
};
