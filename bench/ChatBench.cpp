// The chat panel: a fill of 100 rows (read from their layout, filled and
// placed) under 20 ms, and an idle frame of the launched application with
// the panel open on the hub under 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Chat.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/MainScene/MainScene.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

// The application launched once with a logged-in player and the hub shown;
// the web back end answers nothing (every request fails at once).
MainScene* hub() {
    // Both objects are declared before the hub pointer, so they are ready when its initialiser
    // launches the application, and being static they outlast every benchmark that uses the hub.
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static MainScene* shown = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        // The player is set before the hub scene is created, so the hub is built with a role
        // already present.
        auto role = std::make_shared<Role>();
        role->m_level = 20;
        role->m_name = "Aldric";
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        engine::Scene* scene = MainScene::scene();
        engine::Director::getInstance()->replaceScene(scene);
        engine::Director::getInstance()->step(2);
        // The hub is expected to be the scene's first child. The pointer returned does not own it.
        return dynamic_cast<MainScene*>(scene->getChildren()[0]);
    }();
    return shown;
}

void BM_ChatFill100Rows(benchmark::State& state) {
    Chat* chat = hub()->getChat();
    std::vector<ChatData> chats(100);
    for (size_t i = 0; i < chats.size(); ++i) {
        // Parties cycle through 1 to 5 (row 4 gets 5, row 5 gets 1 again). Every third row from
        // row 0 is on channel 2, which makes 34 rows there and 66 on channel 1.
        chats[i].party = static_cast<int>(i % 5) + 1;
        chats[i].channel = i % 3 == 0 ? 2 : 1;
        chats[i].name = "player" + std::to_string(i);
        chats[i].toName = "Aldric";
        chats[i].chat = "line " + std::to_string(i);
        chats[i].time = "2015-06-10 18:30:00";
    }
    for (auto _ : state) {
        chat->setScrollViewChat(chats, {}, {});
        state.PauseTiming();
        // No director frame runs in this loop, so the pool is drained by hand, with the clock
        // stopped, to keep objects of earlier fills from piling up.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChatFill100Rows)->Unit(benchmark::kMillisecond);

void BM_IdleOpenChatFrame(benchmark::State& state) {
    MainScene* shown = hub();
    engine::Director* director = engine::Director::getInstance();
    shown->onChatView(nullptr);
    // These frames let the opening get under way before the rows are filled, and none of them is
    // timed.
    director->step(13);
    std::vector<ChatData> chats(5);
    for (size_t i = 0; i < chats.size(); ++i) chats[i].name = "player" + std::to_string(i);
    shown->getChat()->setScrollViewChat(chats, {}, {});
    // The whole director frame is timed, so the cost of the hub behind the panel is included.
    for (auto _ : state) director->mainLoop(1.0f / 60);
}
BENCHMARK(BM_IdleOpenChatFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
