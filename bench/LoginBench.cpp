// The server list popup over the login screen: opening it on a list of 200
// servers (the popup read, 200 rows read, filled and laid out), under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/WebSettings.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr int kServers = 200;
constexpr const char* kEntryHost = "entry.bench";

// The application launched once for the program, its server list answered
// with kServers servers and one of them selected.
void prepare() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        std::string list = "<NewDataSet>";
        for (int id = 1; id <= kServers; ++id)
            list += "<GroupServer><m_serverID>" + std::to_string(id) + "</m_serverID><m_serverName>Realm " +
                    std::to_string(id) + "</m_serverName><m_domain>game.bench</m_domain></GroupServer>";
        web->addAnswer(
            std::string("http://") + kEntryHost + "/velmora_entrance/velmora_entrance.asmx/getServerData",
            list + "</NewDataSet>");
        engine::HttpClient::getInstance()->setBackend(web);
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        WebSettings::setEntryHost(kEntryHost);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        DC()->getServerData();
        engine::Director::getInstance()->step(2);
        return DC()->getServerList().size() == kServers;
    }();
    if (!ready) std::abort();
}

void BM_ServerListOpen(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ServerSelect::Load());
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServerListOpen)->Unit(benchmark::kMillisecond);

}  // namespace
