// What the relay fuzz target found, kept: every input of its corpus (the
// seeds and the findings, named "finding_...") replays through a duel host
// without a fault. Under the sanitizers a fault fails the test.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Battle/BattleCodes.h"
#include "Battle/Role.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/RelayMessage.h"
#include "Server/ServerLogic.h"
#include "ResTestFolder.h"
#include "fuzz/HostReplay.h"
#include "platform/base/Log.h"

namespace {

TEST(FuzzFindings, RelayCorpusReplaysThroughAHost) {
    ResTestFolder folder(VELMORA_RESOURCES);
    GameRes::loadRes(false);
    int findings = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(VELMORA_RESOURCES) +
                                                                 "../tests/fuzz/corpus/relay_message_fuzz")) {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
        engine::LogCapture quiet;
        hostreplay::replay(bytes.data(), bytes.size());
        findings += entry.path().filename().string().rfind("finding_", 0) == 0;
    }
    EXPECT_GT(findings, 0);
}

// The packets as one input of the target: the packets in order, then their
// lengths from the last packet's back to the first's (high byte last).
std::vector<unsigned char> asInput(const std::vector<std::vector<unsigned char>>& packets) {
    std::vector<unsigned char> input;
    for (const auto& packet : packets) input.insert(input.end(), packet.begin(), packet.end());
    for (auto packet = packets.rbegin(); packet != packets.rend(); ++packet) {
        input.push_back(static_cast<unsigned char>(packet->size() & 0xff));
        input.push_back(static_cast<unsigned char>(packet->size() >> 8));
    }
    return input;
}

TEST(FuzzFindings, OpponentsEndlessAutomaticBattleLeavesEachPacketBounded) {
    // The opponent asks the host for a computer battle in which both heroes
    // have the highest HP, and hands its hero to the computer: the battle
    // would play on for millions of turns inside that one packet.
    ResTestFolder folder(VELMORA_RESOURCES);
    GameRes::loadRes(false);
    auto hero = std::make_shared<Role>();
    hero->import(GameRes::resFindRoleData(1));
    hero->m_baseHp = INT_MAX;
    hero->recover(-1);
    auto select = REQ_SelectRole::create();
    select->role = hero;
    auto create = REQ_CreateBattle::create();
    create->mode = BM_COMPUTER;
    create->npcRoleId = 101;
    create->npcLevel = 1;
    create->npcHp = INT_MAX;
    auto start = REQ_StartBattle::create();
    start->stageId = 10101;
    std::vector<std::vector<unsigned char>> packets{
        RelayMessage::control(RelayMessage::kPlayerJoined), RelayMessage::frame(select),
        RelayMessage::frame(create), RelayMessage::frame(start), RelayMessage::frame(REQ_EnterBattleOk::create())};
    for (int roleId = 1; roleId <= 3; ++roleId) {
        auto toggle = REQ_BackControl::create();
        toggle->roleId = roleId;
        packets.push_back(RelayMessage::frame(toggle));
    }
    // Every packet after it is a tick more of the battle.
    packets.resize(hostreplay::kMaxPackets, RelayMessage::frame(REQ_EnterBattleOk::create()));
    auto input = asInput(packets);
    engine::LogCapture quiet;
    auto script = hostreplay::replay(input.data(), input.size());
    size_t turns = 0;
    for (const auto& sent : script->sent) {
        RelayMessage::Parsed message;
        std::string error;
        if (!RelayMessage::parse(sent.data, message, error)) continue;
        auto event = RelayMessage::decodeEvent(sent.data.data() + message.frameOffset,
                                               sent.data.size() - message.frameOffset, error);
        turns += event && event->getEventId() == NTF_ChangeTurn::s_eventId;
    }
    // The computer played on at the packets after the handover, a tick's
    // turns at a time.
    EXPECT_GT(turns, size_t{ServerLogic::s_computerTurnsPerTick} * 2);
    EXPECT_LE(turns, size_t{ServerLogic::s_computerTurnsPerTick + 1} * hostreplay::kMaxPackets);
}

}  // namespace
