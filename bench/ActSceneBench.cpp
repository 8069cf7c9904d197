// The event map's ranking: a state answer of 500 entries read and its first
// page built, from the frame that delivers it (parse, nested document,
// entries, ten rows read from their layout, the own row) under 5 ms; and a
// page turned by a swipe over the list under 1 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/controls/ScrollView.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

namespace {

constexpr const char* kGameHost = "game.test";
constexpr int kEntries = 500;

std::string stateAnswer() {
    // The list is escaped, so the outer parse sees it as plain text inside actSceneRankings and a
    // second parse has to read the entries. Damage falls as rank rises, so the entries come
    // already sorted: i = 250 gives player250, party 1, damage 899750 and rank 251.
    std::string list = "&lt;ActSceneRankings&gt;";
    for (int i = 0; i < kEntries; ++i)
        list += "&lt;ActSceneRanking name=\"player" + std::to_string(i) + "\" party=\"" +
                std::to_string(1 + i % 5) + "\" damage=\"" + std::to_string(900000 - i) + "\" rank=\"" +
                std::to_string(i + 1) + "\" runestone=\"3\"/&gt;";
    list += "&lt;/ActSceneRankings&gt;";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><R><result>0</result><remainHp>500000</remainHp>"
           "<baseHp>1000000</baseHp><courage>3</courage><actSceneRankings>" +
           list + "</actSceneRankings></R>";
}

// The application launched once with a logged-in player and the map shown;
// its state requests are answered with the 500 entries.
ActScene* map() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static auto web = std::make_shared<engine::ScriptedHttpBackend>();
    // A static initialiser runs on the first call only, so both benchmarks work on the same screen
    // and neither pays for the launch inside its timed loop. The scratch folder and the web
    // backend are static too, because the application goes on using them afterwards.
    static ActScene* shown = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        // The scripted backend is set before the surface is created, so it is already in place for
        // whatever the launch requests.
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kGameHost;
        // The address is built from the same constant as the domain set above, so that the
        // client's state requests meet this answer.
        web->addAnswer(std::string("http://") + kGameHost + "/velmora.asmx/getActScene", stateAnswer());
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        // The name of the entry with rank 251, far outside the first page of ten, so the own row
        // is not one of the ten rows shown.
        role->m_name = "player250";
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        engine::Scene* scene = ActScene::scene();
        engine::Director::getInstance()->replaceScene(scene);
        // The new scene needs frames to take over from the launch scene before its layer is handed
        // to the benchmarks.
        engine::Director::getInstance()->step(3);
        return dynamic_cast<ActScene*>(scene->getChildren()[0]);
    }();
    return shown;
}

using Clock = std::chrono::steady_clock;

void BM_ActSceneStateAnswer500(benchmark::State& state) {
    ActScene* shown = map();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        // The request is made before the clock starts; the timed part is the single frame that
        // follows.
        shown->updateActScene();
        Clock::time_point start = Clock::now();
        director->step(1);
        // Manual timing takes seconds, which is what duration<double> holds. Only this span is
        // reported, not the whole loop body.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.PauseTiming();
        // Frees what the iteration left in the pool, so that garbage does not pile up from one
        // iteration to the next.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    // Without this check, frames that brought no ranking would pass for very fast ones.
    if (shown->getRankings().size() != kEntries) state.SkipWithError("the ranking was not read");
}
BENCHMARK(BM_ActSceneStateAnswer500)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ActScenePageTurn(benchmark::State& state) {
    ActScene* shown = map();
    engine::ScrollView* list = shown->getRankingScroll();
    // Touches are given in world coordinates, so the middle of the visible area is converted from
    // the list's own.
    const engine::Point middle = list->convertToWorldSpace(
        engine::Point(list->getViewSize().width / 2, list->getViewSize().height / 2));
    engine::TouchDispatcher* touches = engine::TouchDispatcher::getInstance();
    float dx = -40;
    for (auto _ : state) {
        // Left turns to the next page, right back again.
        touches->touchBegan(0, middle);
        touches->touchMoved(0, engine::Point(middle.x + dx, middle.y));
        touches->touchEnded(0, engine::Point(middle.x + dx, middle.y));
        // Turning back and forth keeps the list between two neighbouring pages, so a long run does
        // not reach the end of the ranking, where a swipe would have no page to turn to.
        dx = -dx;
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ActScenePageTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
