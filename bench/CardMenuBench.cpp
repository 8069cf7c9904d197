// The card menu over a collection of 300 cards (the sample collection of the
// client tests): one list step that re-binds a widget of the last build
// (under 100 us), the restart of the list (GetLocalCards, under 1 ms) and an
// idle frame of the menu on the stage once its list is built (under 50 us).
#include <benchmark/benchmark.h>

#include "Client/CardMenu/CardMenuScene.h"
#include "SampleCollection.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr int kCards = 300;

// The menu on the stage, its list built once so that its widgets exist.
CardMenuScene* shownMenu() {
    static CardMenuScene* menu = [] {
        launchWithSampleCollection();
        engine::Scene* scene = CardMenuScene::scene();
        engine::Director* director = engine::Director::getInstance();
        director->pushScene(scene);
        director->step(1);
        auto* shown = static_cast<CardMenuScene*>(scene->getChildByTag(CardMenuScene::kTag));
        while (shown->isBuilding()) director->mainLoop(CardMenuScene::kStepMs / 1000.0f);
        return shown;
    }();
    return menu;
}

void BM_CardMenuListStepRebinding(benchmark::State& state) {
    CardMenuScene* menu = shownMenu();
    int steps = kCards;
    for (auto _ : state) {
        if (steps == kCards) {
            state.PauseTiming();
            menu->GetLocalCards();
            steps = 0;
            state.ResumeTiming();
        }
        menu->updateOneCard();
        ++steps;
    }
    // Outside the timed loop: the build finished for the next benchmark.
    for (; steps < kCards; ++steps) menu->updateOneCard();
    menu->updateOneCardEnd();
}
BENCHMARK(BM_CardMenuListStepRebinding)->Unit(benchmark::kMicrosecond);

void BM_CardMenuGetLocalCards(benchmark::State& state) {
    CardMenuScene* menu = shownMenu();
    for (auto _ : state) menu->GetLocalCards();
    while (menu->isBuilding()) engine::Director::getInstance()->mainLoop(CardMenuScene::kStepMs / 1000.0f);
}
BENCHMARK(BM_CardMenuGetLocalCards)->Unit(benchmark::kMicrosecond);

void BM_CardMenuIdleFrame(benchmark::State& state) {
    shownMenu();
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60);
}
BENCHMARK(BM_CardMenuIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
