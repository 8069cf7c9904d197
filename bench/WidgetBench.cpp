// The battle widgets: a "Card" read with its sub-layouts (Body, MagicCast,
// four BuffView), which card lists do dozens of times, under 250 us; and an
// idle frame of a battle's ten cards and two hero bars, under 20 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "../tools/battle-runner/RunnerSetup.h"
#include "Battle/Creature.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/GameAnimationManager.h"
#include "Client/LayoutClasses.h"
#include "Model/GameRes.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/SpriteFrameCache.h"

namespace {

// The build's resource folder with its placeholder art, and what the client
// logic loads at launch: the tables, the layout classes and the UI sheets
// (which hold the widgets' frames). Once for the program.
void prepare() {
    static runner::ScratchFolder scratch;
    static bool ready = [] {
        const std::string resources = runner::findResources("");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(scratch.path() + "/");
        files->setSearchPaths({resources, resources + "iphonehd/", resources + "layout/"});
        GameRes::loadRes(false);
        GameAnimationManager::getInstance().load();
        LayoutClasses::registerAll();
        for (const char* sheet :
             {"ui/UI1.plist", "ui/UI2.plist", "ui/UI3.plist", "ui/UI4.plist", "langruage/UIlang.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        return true;
    }();
    (void)ready;
}

std::shared_ptr<Creature> unit(int objectId, int side) {
    auto creature = std::make_shared<Creature>();
    creature->m_objectId = objectId;
    creature->m_side = side;
    creature->m_pic = "monster/lang";
    creature->m_maxHpAdd = 100;
    return creature;
}

void BM_CardLoad(benchmark::State& state) {
    prepare();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CreatureCard::Load());
        state.PauseTiming();
        engine::AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CardLoad);

// Ten bound cards (eight creatures, two hidden hero cards) and two hero bars
// on a running scene, their trailing bars moving: what every battle frame
// costs the widgets.
void BM_IdleBattleWidgetsFrame(benchmark::State& state) {
    prepare();
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    director->runWithScene(scene);
    director->step(1);
    std::vector<HpBar*> bars;
    for (int i = 0; i < 10; ++i) {
        CreatureCard* card = CreatureCard::Load();
        card->setPosition(engine::Point(100.0f + 80 * i, 300));
        screen->addChild(card);
        card->initCreature(unit(i + 1, i < 5 ? 1 : 2), nullptr, i >= 5);
    }
    for (bool left : {true, false}) {
        HpBar* bar = HpBar::create();
        bar->initHpBar("n_xuelv.png", left, !left, "n_xuetiaohong.png", "n_xuetiaoqing.png");
        bar->addBarColor(50, "n_xuehuang.png");
        bar->addBarColor(25, "n_xuehong.png");
        screen->addChild(bar);
        bars.push_back(bar);
    }
    director->step(1);
    for (auto _ : state) {
        director->mainLoop(1.0f / 60);
        for (HpBar* bar : bars) bar->updateSubBar(1.0f / 60);
    }
    director->reset();
}
BENCHMARK(BM_IdleBattleWidgetsFrame);

// The frame of an empty running scene, for comparison.
void BM_IdleEmptyFrame(benchmark::State& state) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(engine::Scene::create());
    director->step(1);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    director->reset();
}
BENCHMARK(BM_IdleEmptyFrame);

}  // namespace
