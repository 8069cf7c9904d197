// The quest list with 300 quests and 60 scene quests of today: a tab
// rebuilt (every row loaded from its layout and filled) under 10 ms.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/TaskScene/TaskView.h"
#include "Model/ItemManager.h"
#include "Model/Task.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

// The twelve ids repeat 25 times each. Since 12 is a multiple of 3, an id always gets the same
// flag: ids 1, 12, 23 and 10001 are the done ones, 100 quests in all.
constexpr int kQuests = 300;
constexpr int kSceneQuests = 60;

// Sets the game up once per process through the static initialiser, so later calls cost nothing.
// The scratch folder is declared before ready because the initialiser uses its path.
void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        // The scripted backend is in place before the launcher starts the app, so requests made
        // during start-up already go through it.
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        auto hero = std::make_shared<Role>();
        hero->m_items = std::make_shared<ItemManager>();
        // The sample table's quests, one-time and repeating, over and over.
        const int ids[] = {1, 2, 11, 12, 21, 22, 23, 24, 25, 10001, 10002, 10003};
        std::string quests = "<Quests>";
        for (int k = 0; k < kQuests; ++k)
            quests += "<Quest m_id=\"" + std::to_string(ids[k % 12]) + "\"><tasks><t m_isDone=\"" +
                      (k % 3 == 0 ? "True" : "False") + "\"/></tasks></Quest>";
        TiXmlDocument doc;
        doc.Parse((quests + "</Quests>").c_str());
        std::shared_ptr<ClientLogic> logic = DC();
        logic->fillQuestData(hero, doc.RootElement());
        std::string scene = "<SeverSceneQuest>";
        // Gives the consecutive ids 1200 to 1259.
        for (int k = 0; k < kSceneQuests; ++k) scene += "<Quest m_id=\"" + std::to_string(1200 + k) + "\"/>";
        TiXmlDocument sceneDoc;
        sceneDoc.Parse((scene + "</SeverSceneQuest>").c_str());
        logic->filltodaySceneQuests(sceneDoc.RootElement());
        logic->getSceneRecord().m_normalFinished = 10305;
        logic->setOwnRole(hero);
        return true;
    }();
    (void)ready;
}

void BM_QuestTabRebuilt(benchmark::State& state) {
    launch();
    // Held by a RefPtr so that the screen survives the pool drains in the loop.
    engine::RefPtr<TaskScene> screen = TaskScene::Load();
    TaskView* list = screen ? screen->getList() : nullptr;
    if (!list) {
        state.SkipWithError("the quest screen has no list");
        return;
    }
    int tab = 1;
    for (auto _ : state) {
        float height = 0;
        {
            // Rebuilt from the tab's touch, as the engine runs it.
            engine::FileUtils::StatScope files;
            list->resetTaskView(screen.get(), height, tab);
        }
        // Flips between 1 and 2, so each pass builds the tab that the previous pass did not.
        tab = 3 - tab;
        state.PauseTiming();
        // Autoreleased objects are freed after every pass, outside the measured time; otherwise
        // they would pile up over the iterations.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuestTabRebuilt)->Unit(benchmark::kMicrosecond);

}  // namespace
