/*
 * Pins the byte layout of relay messages and event frames, so that a change to the format shows up
 * here. Messages are encoded and compared with literal bytes, then parsed back into command, room
 * and frame offset. Malformed input must give a false or null result and, for parse and
 * decodeEvent, an error text.
 */
#include <gtest/gtest.h>

#include "Model/Events/Events.h"
#include "NetWork/RelayMessage.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The 19 bytes before a frame: marker, command and name length as 4-byte numbers, low byte first,
// then the 7 letters without a terminator.
Bytes velmoraHead(unsigned char command) {
    return {0x83, 0, 0, 0, command, 0, 0, 0, 7, 0, 0, 0, 'V', 'e', 'l', 'm', 'o', 'r', 'a'};
}

TEST(RelayMessage, JoinForVelmoraHasTheGoldenBytes) {
    EXPECT_EQ(RelayMessage::encode(RelayMessage::kJoin, "Velmora"), velmoraHead(1));
    EXPECT_EQ(RelayMessage::encode(RelayMessage::kLeave, "Velmora"), velmoraHead(3));
}

TEST(RelayMessage, RelayedSceneMoveEndsWithTheEventFrame) {
    auto move = REQ_SceneMove::create();
    move->pid = 2;
    Bytes expected = velmoraHead(2);
    // The last four bytes are the pid, 2, low byte first.
    for (unsigned char b : {0xB4, 0x00, 0xB4, 0x00, 0x02, 0x00, 0x00, 0x00}) expected.push_back(b);
    EXPECT_EQ(RelayMessage::encode(RelayMessage::kRelay, "Velmora", move), expected);
    // frame() yields the same 8 bytes that end the full message, without the relay header.
    EXPECT_EQ(RelayMessage::frame(move), Bytes(expected.end() - 8, expected.end()));
}

TEST(RelayMessage, ParseFindsCommandRoomAndFrame) {
    auto move = REQ_SceneMove::create();
    auto bytes = RelayMessage::encode(RelayMessage::kRelay, "Velmora", move);
    RelayMessage::Parsed parsed;
    std::string error;
    ASSERT_TRUE(RelayMessage::parse(bytes, parsed, error)) << error;
    EXPECT_EQ(parsed.command, 2);
    EXPECT_EQ(parsed.room, "Velmora");
    // 12 bytes of numbers plus 7 of name.
    EXPECT_EQ(parsed.frameOffset, 19u);
    auto event = RelayMessage::decodeEvent(bytes.data() + parsed.frameOffset,
                                           bytes.size() - parsed.frameOffset, error);
    ASSERT_NE(event, nullptr) << error;
    EXPECT_EQ(event->getEventId(), REQ_SceneMove::s_eventId);
}

TEST(RelayMessage, MalformedBytesAreRefusedNotThrown) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Each case breaks one step of parsing. The length 100 is followed by a single letter, and ff
    // ff ff ff is -1 as a signed number, so it has to be refused before it is used as a size.
    const Case cases[] = {
        {"empty", {}},
        {"marker only", {0x83, 0, 0, 0}},
        {"wrong marker", {0x84, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"room longer than the message", {0x83, 0, 0, 0, 1, 0, 0, 0, 100, 0, 0, 0, 'V'}},
        {"negative room length", {0x83, 0, 0, 0, 1, 0, 0, 0, 0xff, 0xff, 0xff, 0xff}},
    };
    for (const auto& c : cases) {
        RelayMessage::Parsed parsed;
        std::string error;
        EXPECT_FALSE(RelayMessage::parse(c.bytes, parsed, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(RelayMessage, FramesThatDoNotDecodeGiveNoEvent) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    auto select = RelayMessage::frame(REQ_SelectRole::create());
    // The last case drops one byte from a valid frame, so its header is good and the failure comes
    // from the object behind it.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {0xB4}},
        {"header cut short", {0xB4, 0x00, 0xB4, 0x00, 0x02}},
        {"unknown id", {0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0}},
        {"object cut short", Bytes(select.begin(), select.end() - 1)},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(RelayMessage::decodeEvent(c.bytes.data(), c.bytes.size(), error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(RelayMessage, ControlMessagesAreMarkerAndCommand) {
    auto bytes = RelayMessage::control(RelayMessage::kNoHost);
    // Control messages have no room. Command 3 here means no host, while in a message encoded with
    // a room the same number is kLeave.
    EXPECT_EQ(bytes, (Bytes{0x83, 0, 0, 0, 3, 0, 0, 0}));
    int command = 0;
    EXPECT_TRUE(RelayMessage::parseControl(bytes, command));
    EXPECT_EQ(command, 3);
    // Three bytes are too few even for the marker.
    EXPECT_FALSE(RelayMessage::parseControl({0x83, 0, 0}, command));
    EXPECT_EQ(RelayMessage::connectionData(true), 0x106u);
    EXPECT_EQ(RelayMessage::connectionData(false), 6u);
}

}  // namespace
