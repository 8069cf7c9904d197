// Bytes from the relay as a duel host takes them. The input is cut into
// packets (their 16-bit lengths taken from the end of the input); every packet goes through the relay
// message decoders and then, as a packet from the relay, through a hosting
// P2PServer with the sample data loaded, so an opponent's frames reach the
// embedded server's battle and scene handlers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "Model/GameRes.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/P2PServer.h"
#include "NetWork/RelayMessage.h"
#include "Server/ServerLogic.h"
#include "SmallStack.h"
#include "platform/base/Log.h"

namespace {

void decodeAlone(const std::vector<unsigned char>& packet) {
    RelayMessage::Parsed parsed;
    std::string error;
    if (RelayMessage::parse(packet, parsed, error) && parsed.frameOffset <= packet.size())
        RelayMessage::decodeEvent(packet.data() + parsed.frameOffset, packet.size() - parsed.frameOffset,
                                  error);
    int command = 0;
    RelayMessage::parseControl(packet, command);
}

void host(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    ServerLogic::resetPID();
    auto script = std::make_shared<PeerScript>();
    script->incoming.push_back(fromRelay({INetPeer::kConnectionAccepted}));
    P2PServer server([script] { return std::make_unique<ScriptedPeer>(script); });
    server.serverInit(std::make_shared<DuelClient>(), "Velmora");
    while (input.remaining_bytes() > 0) {
        auto packet = input.ConsumeBytes<unsigned char>(input.ConsumeIntegral<uint16_t>());
        decodeAlone(packet);
        script->incoming.push_back(fromRelay(std::move(packet)));
        server.tick(16);
    }
    server.onExit();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string folder = makeFuzzFolder("relay");
    engine::FileUtils::getInstance()->setSearchPaths({VELMORA_RESOURCES});
    engine::LogCapture quiet;
    GameRes::loadRes(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    runOnSmallStack([&] { host(data, size); }, 1024 * 1024);
    return 0;
}
