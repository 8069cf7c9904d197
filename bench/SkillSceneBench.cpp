// The skill screen: read from its layout and shown (the layout, the level
// digits, the tiers and slots drawn from the role) under 5 ms, and fifty +1
// taps on the point editor, each with its redraw, under 2 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/ScreenScene.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

// The application launched once for the program with a red hero of three
// equipped skills; the web back end answers nothing, so no network is
// touched.
std::shared_ptr<Role> launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static std::shared_ptr<Role> hero = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        role->m_party = 2;
        role->m_items = std::make_shared<ItemManager>();
        role->m_mag_r = 10;
        role->equipSkillById(201, 1);
        role->equipSkillById(202, 2);
        role->equipSkillById(101, 3);
        logic->setOwnRole(role);
        return role;
    }();
    return hero;
}

void BM_SkillSceneOpen(benchmark::State& state) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->replaceScene(SkillScene::scene());
        director->step(1);
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkillSceneOpen)->Unit(benchmark::kMillisecond);

void BM_FiftyAddTaps(benchmark::State& state) {
    std::shared_ptr<Role> hero = launch();
    hero->m_mag_r = 0;
    hero->m_skillPoint = 1000;
    engine::Director* director = engine::Director::getInstance();
    SkillScene* skills = SkillScene::Load();
    director->replaceScene(screenScene(skills));
    director->step(1);
    engine::ControlButton* add = skills->getButton("btnAdd");
    const engine::Size& size = add->getContentSize();
    engine::Point at = add->convertToWorldSpace(engine::Point(size.width / 2, size.height / 2));
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) touches->tap(at);
        state.PauseTiming();
        if (skills->getMagicValue(0) != 50) state.SkipWithError("the taps did not reach level 50");
        skills->resetRole();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiftyAddTaps)->Unit(benchmark::kMillisecond);

}  // namespace
