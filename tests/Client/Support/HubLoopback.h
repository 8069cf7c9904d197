#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "Client/LaunchedApp.h"
#include "Client/Support/LoopbackHosts.h"
#include "Client/WebClientTest.h"
#include "platform/textures/TextureCache.h"

// What the end-to-end tests of the hub's screens share: the hub's own
// polls answered on the loopback game server with nothing to mark, and
// frames stepped until a condition holds.
namespace hub_loopback {

inline std::string game(const std::string& method) {
    return "/velmora.asmx/" + method;
}

inline void answerHubPolls(LoopbackHosts& hosts) {
    for (const char* method : {"getLastChatChannel2Time", "getUserQuest", "GetOperationNotice"})
        hosts.answer(game(method), WebClientTest::answer("root-only.xml"));
    for (const char* method : {"getUserCultivateState", "getUserInformState", "getFriendInvitation"})
        hosts.answer(game(method), WebClientTest::answer("flag-1.xml"));
    hosts.answer(game("getUserEnegy"), WebClientTest::answer("getUserEnegy.xml"));
}

// Frames until the condition holds; false after 60 s.
template <class Condition>
bool runUntil(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::TextureCache::getInstance()->waitForAsyncLoads();
        LaunchedApp::frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

}  // namespace hub_loopback
