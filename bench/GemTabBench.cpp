// The equipment screen's gem tab: a touch move that searches the twenty
// gem tiles and six sockets for a gem to pick up, under 20 us; the gem list
// and socket refresh with a bag of 160 entries, under 0.5 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/ClientLogic.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/touch/Touch.h"

namespace {

constexpr int kBagEntries = 160;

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
        hero->m_glory = 300;
        hero->m_items = std::make_shared<ItemManager>();
        // Ordinary items first, so the list walks past them to its gems.
        for (int index = 100; index < 100 + kBagEntries / 2; ++index) hero->m_items->addItem(index, 3);
        for (int gem = 0; gem < kBagEntries / 2; ++gem) {
            auto item = std::make_shared<Item>();
            item->m_itemIndex = 1001 + gem % 5;
            item->m_GUID = "g" + std::to_string(gem);
            item->m_count = 1;
            item->m_gemEffects = {{1 + gem % 5, 10}};
            hero->m_items->addItem(item);
        }
        for (int part = 0; part < 3; ++part) {
            auto worn = std::make_shared<Equipment>();
            worn->m_part = part;
            worn->calcGemsUnlock(hero->m_glory);
            hero->changeEquipment(worn);
        }
        DC()->setOwnRole(hero);
        return true;
    }();
    (void)ready;
}

void BM_GemTabDragMoveSearch(benchmark::State& state) {
    launch();
    engine::RefPtr<EquipmentScene> screen = EquipmentScene::Load();
    screen->switchEquipmentToGemFromClickGem();
    // A start on no tile: every move searches all tiles and sockets.
    engine::Touch touch(1, engine::Point(480, 600));
    screen->onTouchBegan(&touch);
    touch.moveTo(engine::Point(480, 560));
    for (auto _ : state) screen->onTouchMoved(&touch);
}
BENCHMARK(BM_GemTabDragMoveSearch)->Unit(benchmark::kMicrosecond);

void BM_GemTabListAndSocketRefresh(benchmark::State& state) {
    launch();
    engine::RefPtr<EquipmentScene> screen = EquipmentScene::Load();
    screen->switchEquipmentToGemFromClickGem();
    for (auto _ : state) {
        screen->findAndShowGems();
        screen->setEquipmentGemEffectViewAndSingle(EquipmentScene::kGemTab);
    }
    state.counters["bag"] = static_cast<double>(DC()->getLocalRole()->m_items->getItems().size());
}
BENCHMARK(BM_GemTabListAndSocketRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace
