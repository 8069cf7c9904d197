// The spire tower and the training screen over a collection of 300 cards
// (the sample collection of the client tests): one frame of either while
// its card strip loads a card (under 1 ms).
#include <benchmark/benchmark.h>

#include <map>

#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/SpireScene/SpireScene.h"
#include "SampleCollection.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

namespace {

void BM_SpireTowerFrameWhileStripLoads(benchmark::State& state) {
    launchWithSampleCollection();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = SpireScene::scene();
    director->pushScene(scene);
    director->step(1);
    auto* tower = static_cast<SpireScene*>(scene->getChildren().front());
    const CardManager::Cards& cards = DC()->GetCardManager()->getCards();
    std::map<int, int> team;
    for (int s = 1; s <= SpireScene::kSlots && s <= static_cast<int>(cards.size()); ++s)
        team[s] = cards[s - 1]->m_slot;
    tower->setSpire(nullptr, team, "", "", 1, 0);
    for (auto _ : state) {
        if (!tower->isLoading()) {
            state.PauseTiming();
            tower->updateCardsScrollView();
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60);
    }
    director->popScene();
    director->step(1);
}
BENCHMARK(BM_SpireTowerFrameWhileStripLoads)->Unit(benchmark::kMicrosecond);

// The training screen's state request goes unanswered: the screen stays
// idle with its strip loading.
void BM_TrainingFrameWhileStripLoads(benchmark::State& state) {
    launchWithSampleCollection();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = CultivateScene::scene();
    director->pushScene(scene);
    director->step(1);
    auto* screen = static_cast<CultivateScene*>(scene->getChildren().front());
    for (auto _ : state) {
        if (!screen->isLoading()) {
            state.PauseTiming();
            screen->updateCardsScrollView();
            state.ResumeTiming();
        }
        director->mainLoop(1.0f / 60);
    }
    director->popScene();
    director->step(1);
}
BENCHMARK(BM_TrainingFrameWhileStripLoads)->Unit(benchmark::kMicrosecond);

}  // namespace
