// The item bag with a full bag: 100 ordinary entries in 100 unlocked places
// and 60 gems beside them. Opening it (reading its layout and filling page
// 1) under 5 ms; a page turn (the twenty tiles reset and refilled, the
// surplus label) under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/ItemScene/ItemScene.h"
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

// Two costs are timed on one hero whose bag launch() fills a single time: building the bag with
// ItemScene::Load(), and turning pages on a bag that stays open. Both benchmarks call launch()
// first, and its static flag makes later calls cheap, so they can run alone or in either order.
// The hero becomes the own role before a bag is loaded.
constexpr int kOrdinaryEntries = 100;
constexpr int kGemEntries = 60;
// Item indexes of the shipped table: ordinary 1-14, gems 1001-1005.
constexpr int kOrdinaryKinds = 14;
constexpr int kGemKinds = 5;

// Builds one entry with a count of 1; an index that Item::isGem accepts also gets the same two
// fixed effects, so gems differ only in index and GUID.
std::shared_ptr<Item> entry(int index, const std::string& guid) {
    auto item = std::make_shared<Item>();
    item->m_itemIndex = index;
    item->m_GUID = guid;
    item->m_count = 1;
    if (Item::isGem(index)) item->m_gemEffects = {{1, 5}, {2, 3}};
    return item;
}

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
        // The manager has to exist before the loops below add entries through it.
        hero->m_items = std::make_shared<ItemManager>();
        // GUIDs keep the entries apart, as equipment-like items are.
        for (int k = 0; k < kOrdinaryEntries; ++k)
            hero->m_items->addItem(entry(1 + k % kOrdinaryKinds, "o" + std::to_string(k)));
        // Entry 7 gets index 1001 + 7 % 5 = 1003 and GUID g7; entry 5 is index 1001 again, told
        // apart from entry 0 by its GUID.
        for (int k = 0; k < kGemEntries; ++k)
            hero->m_items->addItem(entry(1001 + k % kGemKinds, "g" + std::to_string(k)));
        DC()->setOwnRole(hero);
        ItemScene::setItemAvailableSlot(ItemScene::kMaxSlots);
        return true;
    }();
    (void)ready;
}

void BM_ItemBagOpen(benchmark::State& state) {
    launch();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ItemScene::Load());
        state.PauseTiming();
        // Releases the bag just loaded outside the timing, so that bags do not gather in memory
        // over the passes.
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ItemBagOpen)->Unit(benchmark::kMicrosecond);

void BM_ItemBagPageTurn(benchmark::State& state) {
    launch();
    // Held by a RefPtr because the same bag has to outlive the whole loop.
    engine::RefPtr<ItemScene> bag = ItemScene::Load();
    // A missing bag or an empty first tile would mean timing turns of blank pages, so the run is
    // reported as an error instead.
    if (!bag || bag->getTile(1)->getItemSingleId() == 0) {
        state.SkipWithError("the bag did not open on a filled page");
        return;
    }
    bool forward = true;
    for (auto _ : state) {
        // Right and left alternate, so the bag swings between two neighbouring pages and does not
        // run into the last one, however many passes are made.
        if (forward) {
            bag->onItemPageRight(nullptr);
        } else {
            bag->onItemPageLeft(nullptr);
        }
        forward = !forward;
    }
}
BENCHMARK(BM_ItemBagPageTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
