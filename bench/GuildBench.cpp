// The guild window: a guild list of 300 rows asked, answered, read from
// their layout, filled and placed, under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/Guild/GuildFrame.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

// A launched application with the guild window on its own scene is built on the first call of
// window() and then reused. Each measured pass calls refreshGuild() and steps the director once,
// so the request, its scripted answer and the filling of the rows fall into one frame. The
// scripted back end and the client share kHost: one registers the answer's address with it, the
// other takes it as its domain.
constexpr const char* kHost = "bench.test";

// The list answer: 300 guilds in the nested document.
std::string guildList(int rows) {
    // The guild document is written already escaped because it travels as the text of the outer
    // string element; unescaped tags would become children of that element instead.
    std::string inner = "&lt;Guilds&gt;&lt;GuildInfos&gt;";
    for (int i = 0; i < rows; ++i) {
        // The member count cycles through 0 to 20: row 20 gets 20 and row 21 starts again at 0.
        inner += "&lt;GuildInfo guildId=\"" + std::to_string(i) + "\" guildName=\"guild" + std::to_string(i) +
                 "\" masterName=\"master" + std::to_string(i) + "\" currentNumber=\"" +
                 std::to_string(i % 21) + "\" word=\"We ride at dawn\"/&gt;";
    }
    inner += "&lt;/GuildInfos&gt;&lt;MyGuild guildId=\"-1\"/&gt;&lt;/Guilds&gt;";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><string xmlns=\"http://tempuri.org/\">" + inner +
           "</string>";
}

// The application launched once with a logged-in player and the guild
// window shown on a scene of its own.
GuildFrame* window() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static GuildFrame* shown = [] {
        // Needs scratch to be constructed already, which the order of the statics above ensures.
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        web->addAnswer(std::string("http://") + kHost + "/guildService.asmx/getGuildList", guildList(300));
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        // Has to match the host in the address registered above, or the list request finds no
        // scripted answer.
        ClientLogic::s_myDomain = kHost;
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        engine::Scene* scene = engine::Scene::create();
        GuildFrame* frame = GuildFrame::Load();
        frame->setPosition(480, 320);
        scene->addChild(frame);
        engine::Director::getInstance()->replaceScene(scene);
        // Run before timing starts, so the scene change is not charged to the first pass.
        engine::Director::getInstance()->step(2);
        return frame;
    }();
    return shown;
}

void BM_GuildList300Rows(benchmark::State& state) {
    GuildFrame* frame = window();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        frame->refreshGuild();
        director->step(1);
        state.PauseTiming();
        // Frees what the pass autoreleased while the clock is stopped, and keeps it from piling up
        // over the passes.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    state.counters["rows"] =
        static_cast<double>(frame->getScrollViewGuild()->getContainer()->getChildrenCount());
}
BENCHMARK(BM_GuildList300Rows)->Unit(benchmark::kMillisecond);

}  // namespace
