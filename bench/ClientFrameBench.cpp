// An idle frame of the launched application: the in-process transport with
// its embedded server, then the client logic. The target is under 10 us for
// the application's tick; the whole director frame around it is measured
// beside it.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"

namespace {

// The application launched once for the program, on the build's resource
// folder, past its first frame (the in-process transport current).
GameApp* launchedApp() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static GameApp* app = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        return GameApp::App();
    }();
    return app;
}

void BM_IdleApplicationTick(benchmark::State& state) {
    GameApp* app = launchedApp();
    for (auto _ : state) app->tick(16);
}
BENCHMARK(BM_IdleApplicationTick);

void BM_IdleDirectorFrame(benchmark::State& state) {
    launchedApp();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60);
}
BENCHMARK(BM_IdleDirectorFrame);

}  // namespace
