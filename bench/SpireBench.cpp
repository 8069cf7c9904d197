// The spire tower and the training screen over a collection of 300 cards
// (the sample collection of the client tests): one frame of either while
// its card strip loads a card (under 1 ms).
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <map>
#include <memory>
#include <string>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "Client/SpireScene/SpireScene.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Scene.h"

namespace {

void launch() {
    static runner::ScratchFolder scratch;
    static engine::LogCapture quiet;
    static bool ready = [] {
        engine::FileUtils::getInstance()->setWritablePath(scratch.path() + "/");
        engine::HttpClient::getInstance()->setBackend(std::make_shared<engine::ScriptedHttpBackend>());
        GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
        GameLauncher::onSurfaceCreated(960, 640);
        engine::Director::getInstance()->step(1);
        std::shared_ptr<ClientLogic> logic = DC();
        auto hero = std::make_shared<Role>();
        hero->import(GameRes::resFindRoleData(1));
        logic->setOwnRole(hero);
        TiXmlDocument document;
        if (document.LoadFile(std::string(VELMORA_ANSWERS) + "cards-300.xml")) {
            for (const TiXmlElement* element = document.RootElement()->FirstChildElement("Card"); element;
                 element = element->NextSiblingElement("Card")) {
                auto card = std::make_shared<CardData>();
                card->import(element);
                logic->GetCardManager()->appendCard(card);
            }
        }
        const CardManager::Cards& cards = logic->GetCardManager()->getCards();
        for (int slot = 0; slot < 4 && slot < static_cast<int>(cards.size()); ++slot)
            hero->SetEquipCard(slot, cards[slot]);
        return true;
    }();
    (void)ready;
}

void BM_SpireTowerFrameWhileStripLoads(benchmark::State& state) {
    launch();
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
    launch();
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
