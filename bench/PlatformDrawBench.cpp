// Cost of drawing one frame of 2,000 nodes into a 960 x 640 picture: real
// pictures (whole files and frames of a sheet, some scaled, turned,
// flipped, tinted or faded), colour layers, labels and nine-slice panels.
// The target is under 20 ms a frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/draw/PictureCache.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelTTF.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

namespace {
using namespace engine;

// Test art is written to a temporary folder, found through the search paths, and used by
// buildScreen() to fill a scene that is then drawn repeatedly into one canvas. The art has to
// exist and the folder has to be on the search path before the scene is built, since sprites and
// frames are looked up by bare file name. The scene stays unchanged during the timed loop, so only
// drawScene() is measured. The director, the caches and FileUtils are process-wide, which is why
// the run resets them at its end.
std::string writeArt(const std::string& folder) {
    const Color3B colours[] = {{200, 60, 60}, {60, 200, 60}, {60, 60, 200}, {200, 200, 60}};
    for (int i = 0; i < 4; ++i) {
        Canvas picture(64, 64);
        picture.clear(Color4B{colours[i].r, colours[i].g, colours[i].b, 255});
        // The half-opaque white square is inset by 8 on each side (8 + 48 = 56 of 64), which
        // leaves a plain coloured border.
        picture.fillRect(Rect(8, 8, 48, 48), Color3B{255, 255, 255}, 128);
        picture.writePng(folder + "gem" + std::to_string(i) + ".png");
    }
    Canvas sheet(256, 64);
    sheet.clear(Color4B{90, 90, 140, 255});
    sheet.writePng(folder + "cards.png");
    std::string frames = "<spritesheet texture=\"cards.png\">\n";
    // Four frames of 64 side by side, at x 0, 64, 128 and 192, cover the 256 wide sheet exactly.
    for (int i = 0; i < 4; ++i) {
        frames += "<frame name=\"card" + std::to_string(i) + ".png\" x=\"" + std::to_string(i * 64) +
                  "\" y=\"0\" w=\"64\" h=\"64\"/>\n";
    }
    frames += "</spritesheet>\n";
    FileUtils::getInstance()->writeFileAtomically(folder + "cards.xml", frames);
    return folder;
}

// Scatters the nodes without randomness, so every run draws the same picture: node 26 lands at 962
// % 960 = 2 and 1378 % 640 = 98.
Point place(int i) {
    return Point(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640));
}

void buildScreen(Scene* scene) {
    // The frames have to be registered before the loop asks for them by name.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("cards.xml");
    scene->addChild(LayerColor::create(Color4B{30, 30, 40, 255}));
    // Starts at 2 for the scene and the background. Nineteen full layers of 1 + 99 bring it to
    // 1902, the last layer to 1903, and the limit of 2000 then leaves room for 97 children there
    // instead of 99.
    int nodes = 2;
    for (int l = 0; l < 20; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l);
        ++nodes;
        for (int i = 0; i < 99 && nodes < 2000; ++i, ++nodes) {
            // A running number over all layers, from which kind, picture, place and effects are
            // derived.
            int n = l * 99 + i;
            Node* node = nullptr;
            switch (n % 10) {
                case 0:
                    node = LabelTTF::create("HP " + std::to_string(n), "Arial", 18);
                    break;
                case 1:
                    node = LayerColor::create(Color4B{255, 255, 255, 90}, 48, 24);
                    break;
                case 2: {
                    Scale9Sprite* panel = Scale9Sprite::create("gem1.png");
                    panel->setPreferredSize(Size(120, 50));
                    node = panel;
                    break;
                }
                case 3:
                case 4:
                case 5:
                    node = Sprite::createWithSpriteFrameName("card" + std::to_string(n % 4) + ".png");
                    break;
                default: {
                    Sprite* gem = Sprite::create("gem" + std::to_string(n % 4) + ".png");
                    // The divisors mix the effects: node 77 is gem1, tinted and faded but not
                    // flipped; node 66 is gem2, flipped, faded and scaled.
                    gem->setFlipX(n % 3 == 0);
                    if (n % 7 == 0) gem->setColor(Color3B{255, 128, 128});
                    if (n % 11 == 0) gem->setOpacity(128);
                    node = gem;
                }
            }
            node->setPosition(place(n));
            // Multiples of 5 end in 0 or 5, so the turned nodes are labels and card frames, not
            // gems.
            if (n % 5 == 0) node->setRotation(static_cast<float>(n % 360));
            if (n % 6 == 0) node->setScale(0.75f);
            layer->addChild(node);
        }
    }
    benchmark::DoNotOptimize(nodes);
}

void BM_DrawTwoThousandNodesInto960x640(benchmark::State& state) {
    std::string folder = std::filesystem::temp_directory_path().string() + "/velmora-draw-bench/";
    std::filesystem::create_directories(folder);
    // The argument is evaluated first, so the files are written before the folder becomes the
    // search path.
    FileUtils::getInstance()->setSearchPaths({writeArt(folder)});
    Director* director = Director::getInstance();
    director->reset();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    buildScreen(scene);
    director->mainLoop(1.0f / 60);
    Canvas canvas(960, 640);
    // One unmeasured draw takes the first-use costs, so the loop times repeated frames.
    director->drawScene(canvas);
    for (auto _ : state) director->drawScene(canvas);
    // A fixed figure that relies on the limit in buildScreen(); change both together.
    state.counters["nodes"] = 2000;
    director->reset();
    SpriteFrameCache::getInstance()->reset();
    TextureCache::getInstance()->reset();
    PictureCache::getInstance()->reset();
    FileUtils::getInstance()->reset();
    // Removed last, after the scene and the caches that used its files have been reset.
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DrawTwoThousandNodesInto960x640)->Unit(benchmark::kMillisecond);
}  // namespace
