/*
 * Covers the way from picture files to sprites: reading sizes from image headers, caching textures
 * by path, cutting named frames out of a sheet and showing them. The pictures are small files
 * written by the tests, and failures are expected to give null or add nothing. Asynchronous loads
 * are requested on the cache, finish in the background and reach their target in the next frame,
 * so those tests wait for the loads first and then step a frame. The pixel format default and the
 * alpha flag are static state that outlives a single texture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/textures/ImageInfo.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {
// The picture's name is resolved next to the sheet, so "ui.png" in "ui/ui.plist" means
// "ui/ui.png". The icon is trimmed: 30 x 28 pixels are stored out of an original 32 x 32, and the
// offset records how the stored part is displaced.
const char* kSheet = R"(<spritesheet texture="ui.png">
  <frame name="btn.png" x="0" y="0" w="120" h="40"/>
  <frame name="icon.png" x="120" y="0" w="30" h="28" offsetX="1" offsetY="-2" originalW="32" originalH="32"/>
</spritesheet>)";

// Counts the async completions it receives.
class Loader : public Layer {
public:
    std::vector<Ref*> results;
    std::vector<unsigned long> framesAt;
    // A null texture reports a failed load. The pointers are kept without being retained, so they
    // are good just as long as something else holds the textures.
    void onLoaded(Ref* texture) {
        results.push_back(texture);
        framesAt.push_back(Director::getInstance()->getTotalFrames());
    }
};
}  // namespace

class TextureTest : public EngineTest {};

TEST_F(TextureTest, ImageSizesComeFromPngAndJpegHeaders) {
    ImageInfo info;
    ASSERT_TRUE(ImageInfo::read(pngHeader(300, 20), info));
    EXPECT_EQ(info.width, 300);
    EXPECT_EQ(info.height, 20);
    // SOI, an APP0 segment, then a baseline frame header of 640 x 480.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x01\xE0\x02\x80", 17);
    // The header gives height before width: 01 E0 is 480 and 02 80 is 640. The explicit length 17
    // is needed because the bytes contain zeros, which would end a plain C string.
    ASSERT_TRUE(ImageInfo::read(jpeg, info));
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.height, 480);
    EXPECT_FALSE(ImageInfo::read("GIF89a", info));
    // These five bytes end in the middle of the segment's two-byte length, so the reader has to
    // notice the end before using it.
    EXPECT_FALSE(ImageInfo::read(std::string("\xFF\xD8\xFF\xE0\x00", 5), info)) << "truncated";
}

TEST_F(TextureTest, TheCacheLoadsOnceAndMissingFilesGiveNotFound) {
    writePng("pics/a.png", 64, 32);
    Texture2D* texture = TextureCache::getInstance()->addImage("pics/a.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(64, 32));
    // Getting the same pointer back shows that the second call was answered from the cache.
    EXPECT_EQ(TextureCache::getInstance()->addImage("pics/a.png"), texture);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("pics/a.png"), texture);

    LogCapture log;
    EXPECT_EQ(TextureCache::getInstance()->addImage("pics/missing.png"), nullptr);
    EXPECT_TRUE(log.contains("pics/missing.png not found"));
    EXPECT_EQ(Sprite::create("pics/missing.png"), nullptr);
    // This file exists but has no picture header, so it takes another failure path than the
    // missing one and still gives null.
    writeFile("pics/notes.png", "not a picture");
    EXPECT_EQ(TextureCache::getInstance()->addImage("pics/notes.png"), nullptr);

    TextureCache::getInstance()->removeTexture(texture);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("pics/a.png"), nullptr);
}

TEST_F(TextureTest, TheDefaultPixelFormatIsRecordedOnLoad) {
    writePng("a.png", 4, 4);
    writePng("b.png", 4, 4);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    Texture2D* a = TextureCache::getInstance()->addImage("a.png");
    // Changing the default affects later loads alone: a keeps the format that was set when it was
    // loaded.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    Texture2D* b = TextureCache::getInstance()->addImage("b.png");
    EXPECT_EQ(a->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(b->getPixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(TextureTest, SheetFramesAreFoundByNameAndRemovedByTexture) {
    writePng("ui/ui.png", 256, 64);
    writeFile("ui/ui.plist", kSheet);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    EXPECT_EQ(frames->spriteFrameByName("btn.png"), nullptr);
    frames->addSpriteFramesWithFile("ui/ui.plist");
    SpriteFrame* icon = frames->spriteFrameByName("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRect(), Rect(120, 0, 30, 28));
    EXPECT_EQ(icon->getOriginalSize(), Size(32, 32));
    EXPECT_EQ(icon->getOffset(), Point(1, -2));

    Sprite* sprite = Sprite::createWithSpriteFrameName("icon.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(32, 32)) << "the untrimmed size";
    EXPECT_TRUE(sprite->isFrameDisplayed(icon));
    // The button has no original size in the sheet, so its own 120 x 40 is used and replaces the
    // icon's 32 x 32.
    sprite->setDisplayFrame(frames->spriteFrameByName("btn.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(120, 40));

    // This frame lies on a texture of its own, so removing the sheet's frames by texture has to
    // leave it in place. Removing it by name then empties the cache.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(Texture2D::create(8, 8), Rect(0, 0, 8, 8)),
                           "own.png");
    frames->removeSpriteFramesFromTexture(icon->getTexture());
    EXPECT_EQ(frames->spriteFrameByName("btn.png"), nullptr);
    EXPECT_NE(frames->spriteFrameByName("own.png"), nullptr);
    frames->removeSpriteFrameByName("own.png");
    EXPECT_EQ(frames->size(), 0u);
}

TEST_F(TextureTest, ASheetWithoutItsPictureAddsNothing) {
    writeFile("ui/ui.plist", kSheet);
    LogCapture log;
    // The sheet itself is readable, but its frames would have no texture to point to, so none of
    // them is added.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/ui.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("ui/none.plist");
    EXPECT_EQ(SpriteFrameCache::getInstance()->size(), 0u);
    EXPECT_TRUE(log.contains("ui/ui.png not found"));
    EXPECT_TRUE(log.contains("ui/none.plist not found"));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("btn.png"), nullptr);
}

TEST_F(TextureTest, SetTextureShowsTheWholeNewTexture) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::create(100, 100), Rect(10, 10, 20, 20));
    // The old 20 x 20 region at (10, 10) is not carried over; both rectangle and content size
    // follow the new texture.
    sprite->setTexture(Texture2D::create(50, 40));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 50, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(50, 40));
}

TEST_F(TextureTest, AsyncLoadsCompleteOnALaterFrameAlsoOnFailure) {
    writePng("a.png", 8, 8);
    Scene* scene = runScene();
    auto* loader = engine::create<Loader>();
    scene->addChild(loader);
    TextureCache* cache = TextureCache::getInstance();
    unsigned long asked = Director::getInstance()->getTotalFrames();
    cache->addImageAsync("a.png", Selector<Ref*>(loader, &Loader::onLoaded));
    cache->addImageAsync("missing.png", Selector<Ref*>(loader, &Loader::onLoaded));
    cache->addImageAsync("a.png", Selector<Ref*>(loader, &Loader::onLoaded));
    // Once this returns the loads are done, so empty results show that delivery waits for a frame
    // and not merely for slow loading.
    cache->waitForAsyncLoads();
    EXPECT_TRUE(loader->results.empty()) << "never inside the call, never off the frame loop";
    frames(1);
    ASSERT_EQ(loader->results.size(), 3u);
    // The total is raised at the end of a frame, so a callback inside the first frame still sees
    // the number read before the requests.
    EXPECT_EQ(loader->framesAt[0], asked) << "delivered inside the first frame after the call";
    EXPECT_EQ(loader->results[0], cache->textureForKey("a.png"));
    // The failure keeps its place between the two successes: results come in the order of the
    // requests.
    EXPECT_EQ(loader->results[1], nullptr);
    EXPECT_EQ(loader->results[2], loader->results[0]);
}

TEST_F(TextureTest, AsyncLoadKeepsItsTargetAliveUntilTheCallback) {
    writePng("a.png", 8, 8);
    Scene* scene = runScene();
    auto* loader = engine::create<Loader>();
    scene->addChild(loader);
    // Keeps the loader alive after it leaves the scene, so its results and count can still be read
    // at the end.
    loader->retain();
    loader->removeFromParent();
    unsigned before = loader->getReferenceCount();
    TextureCache::getInstance()->addImageAsync("a.png", Selector<Ref*>(loader, &Loader::onLoaded));
    EXPECT_EQ(loader->getReferenceCount(), before + 1) << "the pending load holds the target";
    TextureCache::getInstance()->waitForAsyncLoads();
    frames(1);
    EXPECT_EQ(loader->results.size(), 1u);
    // The frame has drained the pool and the finished load has let go of its target, which leaves
    // the reference from retain.
    EXPECT_EQ(loader->getReferenceCount(), 1u);
    loader->release();
}

TEST_F(TextureTest, TheCacheLogsWhatItHolds) {
    writePng("a.png", 64, 32);
    writePng("b.png", 16, 16);
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    RefPtr<Texture2D> held(TextureCache::getInstance()->addImage("a.png"));
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
    TextureCache::getInstance()->addImage("b.png");
    // Draining the pool first keeps its references out of the logged counts. What remains is 1 for
    // the texture in held and 0 for the other, so the cache's own reference is not counted.
    frames(1);
    LogCapture log;
    TextureCache::getInstance()->dumpCachedTextureInfo();
    // RGBA4444 takes 2 bytes a pixel and RGBA8888 takes 4: 64 x 32 x 2 is 4096 bytes or 4 KB, 16 x
    // 16 x 4 is 1024 bytes or 1 KB, together 5 KB.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{folder() + "a.png: 64 x 32, 1 references, 4 KB",
                                                     folder() + "b.png: 16 x 16, 0 references, 1 KB",
                                                     "TextureCache: 2 textures, 5 KB"}));
}

TEST_F(TextureTest, ThePvrPremultipliedAlphaFlagIsKeptUntilReset) {
    EXPECT_FALSE(Texture2D::isPVRImagesHavePremultipliedAlpha());
    Texture2D::PVRImagesHavePremultipliedAlpha(true);
    EXPECT_TRUE(Texture2D::isPVRImagesHavePremultipliedAlpha());
    // The flag is a static of Texture2D, yet resetting the cache clears it as well.
    TextureCache::getInstance()->reset();
    EXPECT_FALSE(Texture2D::isPVRImagesHavePremultipliedAlpha());
}
