// The battle result view: one frame of the launched application while the
// view animates a campaign win (its experience bar running across a
// level-up) with the win's sparkles falling, under 0.5 ms; the same frame
// drawn in software beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/LevelSelect/RewardView.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"

namespace {

// The frames of a win in which the experience bar runs and the sparkles
// fall.
constexpr int kFirstFrame = 60;
constexpr int kLastFrame = 110;

void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool launched = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        auto hero = std::make_shared<Role>();
        hero->m_party = 2;
        hero->m_level = 5;
        hero->m_exp = 10;
        hero->m_items = std::make_shared<ItemManager>();
        DC()->setOwnRole(hero);
        DC()->getSceneRecord().m_evaluate[10105] = 3;
        return true;
    }();
    (void)launched;
}

std::shared_ptr<Reward> reward(int type, int value, int id = 0) {
    auto made = std::make_shared<Reward>();
    made->m_type = type;
    made->m_value = value;
    made->m_id = id;
    return made;
}

// A new win's view, stepped to where its bar runs.
void showWin() {
    RewardView::clearRewardView();
    DC()->setWon(true);
    for (const auto& each : {reward(1, 298), reward(2, 150), reward(3, 2, 5), reward(3, 1, 6)})
        RewardView::onSetReward(each, nullptr, true, -1, -1, 10105, 2, -1, -1, -1, -1, -1);
    engine::Director::getInstance()->step(kFirstFrame);
}

void resultFrames(benchmark::State& state, bool drawn) {
    launch();
    engine::Director* director = engine::Director::getInstance();
    director->setDrawsFrames(drawn);
    showWin();
    int frame = kFirstFrame;
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        if (++frame < kLastFrame) continue;
        state.PauseTiming();
        showWin();
        frame = kFirstFrame;
        state.ResumeTiming();
    }
    director->setDrawsFrames(false);
}

void BM_ResultViewFrameMidAnimation(benchmark::State& state) {
    resultFrames(state, false);
}
BENCHMARK(BM_ResultViewFrameMidAnimation);

void BM_ResultViewFrameMidAnimationDrawn(benchmark::State& state) {
    resultFrames(state, true);
}
BENCHMARK(BM_ResultViewFrameMidAnimationDrawn);

}  // namespace
