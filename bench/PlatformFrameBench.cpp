// Cost of one frame of the headless engine over a tree of 2,000 nodes that
// all run actions, with timers and a tickable: the target is well under one
// millisecond per frame.
#include <benchmark/benchmark.h>

#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/RotateBy.h"
#include "platform/actions/Sequence.h"
#include "platform/director/Director.h"
#include "platform/director/Tickable.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"

namespace {
using namespace engine;

// Repeated calls of mainLoop() drive a tree whose layers carry timers and whose sprites run
// endless actions, while a Ticker registered with the director is ticked beside them. The small
// counters in Ticker and TimedLayer give the callbacks something to do. The name returned here is
// also the key by which the benchmark removes the ticker.
class Ticker : public Tickable {
public:
    std::string getName() override { return "bench"; }
    void tick(unsigned long ms) override { m_total += ms; }

private:
    unsigned long m_total = 0;
};

class TimedLayer : public Layer {
public:
    void onTimer(float) { ++m_fired; }

private:
    int m_fired = 0;
};

void buildTree(Scene* scene, int layers, int spritesPerLayer) {
    Texture2D* texture = Texture2D::create(32, 32);
    for (int l = 0; l < layers; ++l) {
        auto* layer = engine::create<TimedLayer>();
        layer->schedule(Selector<float>(layer, &TimedLayer::onTimer), 0.1f);
        scene->addChild(layer, l);
        for (int s = 0; s < spritesPerLayer; ++s) {
            Sprite* sprite = Sprite::createWithTexture(texture);
            sprite->setPosition(Point(static_cast<float>(s), static_cast<float>(l)));
            // Cycling the order through 0 to 6 adds the children out of drawing order.
            layer->addChild(sprite, s % 7);
            MoveBy* move = MoveBy::create(0.5f, Point(20, 0));
            // The move and its reverse cancel out, so a sprite returns to its start each second
            // and does not drift.
            sprite->runAction(RepeatForever::create(Sequence::create(move, move->reverse())));
            // Applies to 50 of the 99 sprites in a layer, which then run two actions at once.
            if (s % 2 == 0) sprite->runAction(RepeatForever::create(RotateBy::create(1, 360)));
        }
    }
}

void BM_FrameOverTwoThousandNodes(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    buildTree(scene, 20, 99);  // 20 layers + 1,980 sprites + the scene
    Ticker ticker;
    director->addTickable(&ticker);
    // The first frame over the new tree is left out of the measure.
    director->mainLoop(1.0f / 60);
    for (auto _ : state) director->mainLoop(1.0f / 60);
    state.counters["nodes"] = 2001;
    // The ticker lives on this stack frame, so it has to be unregistered before the function
    // returns.
    director->removeTickable("bench");
    director->reset();
}
BENCHMARK(BM_FrameOverTwoThousandNodes)->Unit(benchmark::kMicrosecond);
}  // namespace
