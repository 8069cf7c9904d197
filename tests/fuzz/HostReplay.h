#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "NetWork/DuelFakes.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayMessage.h"
#include "Server/ServerLogic.h"
#include "platform/base/Random.h"

// Bytes from the relay as a duel host takes them. The input is cut into
// packets; every packet goes through the relay message decoders and then, as a packet from
// the relay, through a hosting P2PServer, so an opponent's frames reach the
// embedded server's battle and scene handlers. Shared by the fuzz target and
// the test that replays its findings.
namespace hostreplay {

inline void decodeAlone(const std::vector<unsigned char>& packet) {
    RelayMessage::Parsed parsed;
    std::string error;
    if (RelayMessage::parse(packet, parsed, error))
        RelayMessage::decodeEvent(packet.data() + parsed.frameOffset, packet.size() - parsed.frameOffset,
                                  error);
    int command = 0;
    RelayMessage::parseControl(packet, command);
}

// Packets from the front of the input, each length a 16-bit number taken
// from its back (the last byte the high one), as libFuzzer's data provider
// cuts them, so that the seeds read the same either way. A packet may start
// a battle that the computer plays on at every tick after it (a few hundred
// turns a tick), so an input is cut after kMaxPackets to keep its cost
// bounded; what one packet can do is what the target looks for.
constexpr int kMaxPackets = 16;

// The peer's script holds what the host sent.
inline std::shared_ptr<PeerScript> replay(const uint8_t* data, size_t size) {
    // Each input draws the same stones whatever ran before it.
    engine::Random::seed(1);
    ServerLogic::resetPID();
    auto script = std::make_shared<PeerScript>();
    script->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
    P2PServer server([script] { return std::make_unique<ScriptedPeer>(script); });
    server.serverInit(std::make_shared<DuelClient>(), "Velmora");
    size_t front = 0;
    size_t back = size;
    for (int packets = 0; front < back && packets < kMaxPackets; ++packets) {
        size_t length = 0;
        for (int i = 0; i < 2 && back > front; ++i) length = length << 8 | data[--back];
        std::vector<unsigned char> packet(data + front, data + front + std::min(length, back - front));
        front += packet.size();
        decodeAlone(packet);
        script->incoming.push_back(fromRelay(std::move(packet)));
        server.tick(16);
    }
    server.onExit();
    ServerLogic::resetPID();
    return script;
}

}  // namespace hostreplay
