#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Client/WebClientTest.h"
#include "NetWork/DuelFakes.h"
#include "NetWork/P2PClient.h"
#include "NetWork/RelayThread.h"
#include "Server/ServerFakes.h"

class PvP;
class Role;

namespace engine {
class Layer;
}

// The matchmaking popup as a player meets it: the launched application
// logged in as m3 with a hero, a plain screen running, a relay on
// 127.0.0.1 that the duel transports use, the game server scripted (the
// lobby answers "not yet" unless a test says otherwise), frames at 1/60 s.
class MatchmakingTest : public WebClientTest {
protected:
    static constexpr const char* kUid = "m3";
    static constexpr const char* kRoom = "Velmora";

    MatchmakingTest();
    ~MatchmakingTest() override;

    // The popup opened on the screen, as the ranking screen opens it.
    PvP* open();
    // The lobby's answer from now on (a fresh back end that answers the
    // other methods as before).
    void lobbyAnswers(const std::string& file);
    void answerWith(const std::string& method, const std::string& file);
    // Answers used in turn, the last one then repeating.
    void answerInTurn(const std::string& method, const std::vector<std::string>& files);
    std::vector<std::string> bodiesOf(const std::string& method) const;
    size_t sentCount(const std::string& method) const { return bodiesOf(method).size(); }
    // Frames in real time until the condition holds; at most 15 s. The
    // popup's clocks count frames, so the relay's answers must keep pace.
    template <class Condition>
    bool pumpUntil(Condition done);
    // The battle requests the in-process server receives from now on.
    void recordLocalRequests();
    std::vector<unsigned short> localRequests() const;
    const std::vector<Delivery>& localSeen() const { return m_local->seen; }
    bool transportType(int type) const;
    static void tap(engine::Node* node);
    static std::string text(const char* key);

    engine::ScriptedHttpBackend& server() { return *m_server; }
    Role& hero() { return *m_hero; }

    RelayThread relay;
    engine::Layer* m_screen = nullptr;

private:
    std::shared_ptr<engine::ScriptedHttpBackend> m_server;
    std::vector<std::pair<std::string, std::vector<std::string>>> m_answers;
    std::vector<engine::ScriptedHttpBackend::Sent> m_sentBefore;
    std::shared_ptr<Role> m_hero;
    std::unique_ptr<BusRecorder> m_local;
};

template <class Condition>
bool MatchmakingTest::pumpUntil(Condition done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return true;
}
