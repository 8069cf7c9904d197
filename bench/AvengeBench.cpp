// The PvP records screen: a tab switch that rebuilds 200 record rows (read
// from their layout, filled and placed) under 20 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/AvengeScene/Avenge.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr int kRecords = 200;
constexpr const char* kHost = "bench.test";

// 200 records of every kind the rows show, nested as the game server
// sends them.
std::string recordsAnswer() {
    std::string records = "&lt;PvPRecords&gt;";
    for (int k = 0; k < kRecords; ++k) {
        // Even records have the player, 10001, as uid1 and odd ones as uid2, so both directions of
        // attack appear in equal number.
        const bool started = k % 2 == 0;
        const std::string other = std::to_string(20000 + k);
        // The list is escaped and so has to be parsed a second time on arrival. Record k = 1
        // reads: uid1 20001, uid2 10001, party1 2, party2 4, mode 2, winner 20001, lootRatio 1.
        // The winner is the other side in every record, and lootRatio is 1 only where k leaves 1
        // on division by 4, which are all records the other side started.
        records += "&lt;PvPRecord uid1=\"" + (started ? std::string("10001") : other) + "\" uid2=\"" +
                   (started ? other : std::string("10001")) + "\" name1=\"p" + std::to_string(k) +
                   "\" name2=\"q" + std::to_string(k) + "\" party1=\"" + std::to_string(k % 5 + 1) +
                   "\" party2=\"" + std::to_string((k + 2) % 5 + 1) + "\" lv1=\"20\" lv2=\"18\" mode=\"" +
                   std::to_string(k % 3 + 1) + "\" uidWin=\"" + other + "\" lootRatio=\"" +
                   std::to_string(k % 4 == 1) +
                   "\" culNum=\"3\" scoreApart=\"-12\" battleTime=\"2015-06-10 15:30:00\"/&gt;";
    }
    records += "&lt;/PvPRecords&gt;";
    return "<PvPRecordResult><result>1</result><pvpRecords>" + records + "</pvpRecords></PvPRecordResult>";
}

// The application launched once with a logged-in player and the records
// screen shown with its 200 records.
Avenge* records() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    // Runs once, on the first call. The benchmark function may be entered several times while the
    // library looks for an iteration count, and each entry gets this same screen.
    static Avenge* shown = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        auto web = std::make_shared<engine::ScriptedHttpBackend>();
        engine::HttpClient::getInstance()->setBackend(web);
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        ClientLogic::s_myDomain = kHost;
        // Scripted before the scene is made, so the records are there to be fetched as soon as the
        // screen asks for them.
        web->addAnswer(std::string("http://") + kHost + "/velmora.asmx/getPvPRecord", recordsAnswer());
        std::shared_ptr<ClientLogic> logic = GameApp::DC();
        // The same id as in the records; with another one the player would be on neither side of
        // them.
        logic->setUserId("10001");
        auto role = std::make_shared<Role>();
        role->m_level = 20;
        role->m_items = std::make_shared<ItemManager>();
        logic->setOwnRole(role);
        engine::Scene* scene = Avenge::scene();
        engine::Director::getInstance()->replaceScene(scene);
        // Gives the scene change and the answer to the records request frames to go through, which
        // the benchmark checks before it measures.
        engine::Director::getInstance()->step(3);
        return dynamic_cast<Avenge*>(scene->getChildren()[0]);
    }();
    return shown;
}

void BM_AvengeRecordsTab200Rows(benchmark::State& state) {
    Avenge* screen = records();
    // The pointer is tested first, since the cast in records() gives null if the scene's first
    // child is of another type.
    if (!screen || screen->getRecords().size() != kRecords) {
        state.SkipWithError("the records did not arrive");
        return;
    }
    for (auto _ : state) {
        // Calls the tab's handler directly with no sender, so touch handling stays out of the
        // measured time.
        screen->onAvengeView(nullptr);
        state.PauseTiming();
        // Frees off the clock what the rebuild left in the pool; otherwise the objects of many
        // rebuilds of 200 rows would gather there.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AvengeRecordsTab200Rows)->Unit(benchmark::kMillisecond);

}  // namespace
