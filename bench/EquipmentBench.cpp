// The equipment and crafting screens: the equipment screen's refresh
// (updateItemInfo: piece panel, smithing preview with its remedy list)
// with a bag of 160 entries, under 1 ms; the crafting screen read on 300
// recipes (Load: the list, the first selection), under 20 ms.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/GemScene/GemScene.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"

namespace {

// Both timings run on one launched application whose hero carries a prepared bag and three worn
// pieces. The equipment case loads its screen once and times only the refresh, while the crafting
// case times a complete load on every pass. The crafting case also adds its recipes to the global
// item table, after the launch and before its first load. Bag, worn pieces and recipes are built
// once and then shared by every later run.
constexpr int kBagEntries = 160;
constexpr int kRecipes = 300;

void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        hero->m_items = std::make_shared<ItemManager>();
        // Ordinary items, then gems with their own GUIDs; the smithing
        // materials are near the end.
        for (int index = 100; index < 100 + kBagEntries / 2 - 2; ++index) hero->m_items->addItem(index, 3);
        // The loop above adds 78 items, indexes 100 to 177. These two bring the bag to 80 entries,
        // and the 80 gems below complete the 160.
        hero->m_items->addItem(5, 4);
        hero->m_items->addItem(6, 1);
        for (int gem = 0; gem < kBagEntries / 2; ++gem) {
            auto item = std::make_shared<Item>();
            // Index and effect step together through five kinds: gem 7 is item 1003 with effect 3
            // at 10. The 80 gems give 16 of each kind.
            item->m_itemIndex = 1001 + gem % 5;
            item->m_GUID = "g" + std::to_string(gem);
            item->m_count = 1;
            item->m_gemEffects = {{1 + gem % 5, 10}};
            hero->m_items->addItem(item);
        }
        // Parts 0 to 2 are worn before the role is handed over, so a screen loaded later finds a
        // piece for each.
        for (int part = 0; part < 3; ++part) {
            auto worn = std::make_shared<Equipment>();
            worn->m_part = part;
            worn->m_power = 2;
            hero->changeEquipment(worn);
        }
        DC()->setOwnRole(hero);
        return true;
    }();
    (void)ready;
}

void BM_EquipmentUpdateItemInfo(benchmark::State& state) {
    launch();
    engine::RefPtr<EquipmentScene> screen = EquipmentScene::Load();
    for (auto _ : state) screen->updateItemInfo();
    // The bag's size is reported beside the time, so a change in the prepared data shows up in the
    // results.
    state.counters["bag"] = static_cast<double>(DC()->getLocalRole()->m_items->getItems().size());
}
BENCHMARK(BM_EquipmentUpdateItemInfo)->Unit(benchmark::kMicrosecond);

void BM_GemSceneLoad300Recipes(benchmark::State& state) {
    launch();
    // The item table keeps plain pointers to this element's children, so it is static and outlives
    // each run of the function. The flag below is static too, so a repeated run does not add the
    // recipes again.
    static TiXmlElement recipes("items");
    static bool added = [] {
        // This writes 295 records, ids 2000 to 2294. A record already in the table under one of
        // these ids is replaced.
        for (int id = 2000; id < 2000 + kRecipes - 5; ++id) {
            auto* item = new TiXmlElement("item");
            item->SetAttribute("id", id);
            item->SetAttribute("name", "Recipe " + std::to_string(id));
            item->SetAttribute("icon", "item/item_1001.png");
            item->SetAttribute("star", 1 + id % 5);
            auto* materials = new TiXmlElement("materials");
            for (int m = 0; m < 3; ++m) {
                auto* material = new TiXmlElement("material");
                // The three materials come out as items 5, 6 and 5, two of each. The bag was given
                // four of item 5 but a single item 6.
                material->SetAttribute("id", 5 + m % 2);
                material->SetAttribute("num", 2);
                materials->LinkEndChild(material);
            }
            item->LinkEndChild(materials);
            // LinkEndChild takes over the element itself instead of copying it, so the parent
            // frees it and the returned pointer is the one to store.
            GameRes::s_itemRes[id] = recipes.LinkEndChild(item)->ToElement();
        }
        return true;
    }();
    (void)added;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GemScene::Load());
        state.PauseTiming();
        // What a load leaves in the pool is released here with the clock stopped, so the figure
        // covers building the screen and not this cleanup.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GemSceneLoad300Recipes)->Unit(benchmark::kMillisecond);

}  // namespace
