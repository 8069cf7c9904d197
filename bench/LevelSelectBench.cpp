// The level selection, which the hub, the result view, the item tooltip and
// the bag open: reading its layout (Load), choosing a scene (selectScene,
// with the refresh of the ten tiles) and its first frame on the stage (the
// refresh again, the tutorial check, the resource release), each under
// 5 ms. A player midway through scene 2 with stars and a claimed box.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/ScreenScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = DC();
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        hero->m_level = 9;
        hero->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(hero);
        SceneRecord& record = logic->getSceneRecord();
        record.m_normalFinished = 10205;
        for (int level = 1; level <= 5; ++level) {
            record.m_evaluate[10200 + level] = 3;
            record.m_count[10200 + level] = level;
        }
        auto boxes = std::make_shared<SceneRecord::StarReward>();
        boxes->m_boxState1 = 1;
        record.m_starReward[102] = boxes;
        return true;
    }();
    (void)ready;
}

void BM_LevelSelectLoad(benchmark::State& state) {
    launch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LevelSelectScene::Load());
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelSelectLoad)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectSelectScene(benchmark::State& state) {
    launch();
    engine::RefPtr<LevelSelectScene> screen = LevelSelectScene::Load();
    for (auto _ : state) screen->selectScene(1, 2, 0);
}
BENCHMARK(BM_LevelSelectSelectScene)->Unit(benchmark::kMicrosecond);

void BM_LevelSelectFirstFrame(benchmark::State& state) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        state.PauseTiming();
        LevelSelectScene* screen = LevelSelectScene::Load();
        screen->selectScene(1, 2, 0);
        director->replaceScene(screenScene(screen));
        state.ResumeTiming();
        director->step(1);
    }
}
BENCHMARK(BM_LevelSelectFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
