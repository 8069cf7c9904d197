// The card construction over a creature table of 1,000 records, 300 of
// them buildable on the four-star tab: the tab's rows built anew
// (updateConstruct, as after a tab switch or a construction), under 20 ms;
// and, for the record, the page's first build with its 300 rows read from
// their layout (Load).
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/CardMenu/CardConstructPage.h"
#include "Client/CardMenu/CardConstructView.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

constexpr int kCreatures = 1000;
constexpr int kBuildable = 300;

void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static TiXmlDocument table;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        hero->m_items = std::make_shared<ItemManager>();
        hero->m_items->addItem(2001, 20);
        DC()->setOwnRole(hero);
        std::string xml = "<creatures>";
        for (int n = 0; n < kCreatures; ++n) {
            // 300 of them buildable, spread evenly over the table.
            const bool buildable = n * kBuildable / kCreatures != (n + 1) * kBuildable / kCreatures;
            xml += "<creature id=\"" + std::to_string(5000 + n) + "\" m_name=\"C" + std::to_string(n) +
                   "\" pic=\"monster/lang\" fragment4id=\"2007\" fragment4num=\"" +
                   std::to_string(buildable ? 30 : 0) + "\"/>";
        }
        table.Parse((xml + "</creatures>").c_str());
        GameRes::s_creatureRes.clear();
        for (TiXmlElement* creature = table.RootElement()->FirstChildElement(); creature;
             creature = creature->NextSiblingElement()) {
            int id = 0;
            creature->QueryIntAttribute("id", &id);
            GameRes::s_creatureRes[id] = creature;
        }
        return true;
    }();
    (void)ready;
}

void BM_CardConstructTab(benchmark::State& state) {
    launch();
    engine::RefPtr<CardConstructPage> page = CardConstructPage::Load();
    for (auto _ : state) page->updateConstruct();
    state.counters["rows"] = page->getView() ? static_cast<double>(page->getView()->getRows().size()) : 0;
}
BENCHMARK(BM_CardConstructTab)->Unit(benchmark::kMillisecond);

void BM_CardConstructFirstBuild(benchmark::State& state) {
    launch();
    for (auto _ : state) {
        // Built from the tab's touch, as the engine runs it.
        engine::FileUtils::StatScope files;
        engine::RefPtr<CardConstructPage> page = CardConstructPage::Load();
        benchmark::DoNotOptimize(page.get());
    }
}
BENCHMARK(BM_CardConstructFirstBuild)->Unit(benchmark::kMillisecond);

}  // namespace
