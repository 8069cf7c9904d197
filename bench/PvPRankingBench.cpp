// The PvP ranking screen with long lists: a ranking reply of 500 challengers
// and 500 overall entries applied and its list shown (the answer read, both
// nested lists parsed, 500 rows built and placed; one frame) under 20 ms;
// a switch between the lists (the rows of the other list rebuilt) under
// 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/PvPScene/PvPRankingView.h"
#include "Client/PvPScene/PvPScene.h"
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

// Both lists get this many entries, so listed() can expect the same row count whichever list is
// shown.
constexpr int kEntries = 500;
// The scripted answer's address and ClientLogic::s_myDomain both use this name; if they differed,
// the ranking request would not match the answer.
constexpr const char* kHost = "bench.test";

// One list as the nested text of the reply, escaped.
std::string rankingList(const std::string& prefix) {
    // The markup is escaped because the list travels as text inside a field: reading the outer
    // document turns it back into tags, which then need a second parse.
    std::string list = "&lt;Rankings&gt;";
    for (int k = 0; k < kEntries; ++k) {
        // For k = 7 and prefix "c" this gives uid c7, party 3, lv 8, score 2965 and ranking 7.
        // Scores fall by 5 per entry and end at 505 for k = 499, so they stay positive and in
        // ranking order.
        list += "&lt;RankingData uid=\"" + prefix + std::to_string(k) + "\" uname=\"Player " +
                std::to_string(k) + "\" party=\"" + std::to_string(1 + k % 5) + "\" lv=\"" +
                std::to_string(1 + k % 50) + "\" score=\"" + std::to_string(3000 - k * 5) + "\" ranking=\"" +
                std::to_string(k) + "\"/&gt;";
    }
    return list + "&lt;/Rankings&gt;";
}

// The prefixes c and t keep the uids of the two lists apart.
std::string reply() {
    return "<PvPRankingResult><result>1</result><rewardNum>3</rewardNum><glory>500</glory>"
           "<offLinePvP>5</offLinePvP><rankings>" +
           rankingList("c") + "</rankings><totalRankings>" + rankingList("t") +
           "</totalRankings></PvPRankingResult>";
}

// The screen running, its first reply shown.
PvPScene* launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    // The initializer runs on the first call only, so both benchmarks share one application and
    // one screen. It uses the scratch folder, which is therefore declared before it.
    static PvPScene* screen = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        // The answer is registered before the scene is created, so the screen's first request
        // already finds it.
        web->addAnswer(std::string("http://") + kHost + "/velmora.asmx/GetPvPRankings", reply());
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kHost;
        // This is the uid of the challengers' entry with k = 7, so the player appears in that list
        // and not in the overall one.
        DC()->setUserId("c7");
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        hero->m_items = std::make_shared<ItemManager>();
        DC()->setOwnRole(hero);
        engine::Director::getInstance()->replaceScene(PvPScene::scene());
        engine::Director::getInstance()->step(2);
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // An empty scene or a first child of another class gives null, which listed() reports as
        // false and the benchmarks turn into a skip.
        return running && running->getChildrenCount() > 0
                   ? dynamic_cast<PvPScene*>(running->getChildren().front())
                   : nullptr;
    }();
    return screen;
}

bool listed(PvPScene* screen) {
    return screen && screen->getRankingView()->getRows().size() == static_cast<size_t>(kEntries);
}

void BM_PvPRankingReply(benchmark::State& state) {
    PvPScene* screen = launch();
    if (!listed(screen)) {
        state.SkipWithError("the ranking did not list 500 entries");
        return;
    }
    for (auto _ : state) {
        // Asks for the ranking again; the step that follows is the one frame in which the answer
        // is applied, so both belong to the measured time.
        screen->getPvPRankings();
        engine::Director::getInstance()->step(1);
    }
    if (!listed(screen)) state.SkipWithError("the reply was not applied");
}
BENCHMARK(BM_PvPRankingReply)->Unit(benchmark::kMillisecond);

void BM_PvPRankingSwitch(benchmark::State& state) {
    PvPScene* screen = launch();
    if (!listed(screen)) {
        state.SkipWithError("the ranking did not list 500 entries");
        return;
    }
    for (auto _ : state) {
        // Every pass goes to the other list, and as both are equally long, the work is the same in
        // either direction.
        screen->onSwitchRanking(nullptr);
        // No frame is stepped in this loop, so the pool is drained by hand to keep autoreleased
        // objects from piling up over the passes; the clock is stopped so that this is not
        // counted.
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PvPRankingSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
