// The hub: read from its layout and shown (the layout, the map sheet, the
// scene map, the daily icons and the five polls sent) under 5 ms, and an
// idle frame of the launched application with the hub shown under 20 us.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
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

namespace {

// The application launched once for the program with a logged-in player;
// the web back end answers nothing (every request fails at once), so no
// network is touched.
void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        role->m_level = 20;
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        logic->getSceneRecord().m_normalFinished = 10305;
        return true;
    }();
    (void)ready;
}

void BM_HubBuildAndShow(benchmark::State& state) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->replaceScene(MainScene::scene());
        director->step(1);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HubBuildAndShow)->Unit(benchmark::kMillisecond);

void BM_IdleHubFrame(benchmark::State& state) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(MainScene::scene());
    director->step(2);
    for (auto _ : state) director->mainLoop(1.0f / 60);
}
BENCHMARK(BM_IdleHubFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
