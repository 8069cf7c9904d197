/*
 * Checks how rows of animations.xml become actions that nodes can run, and how pictures loaded on
 * demand are recorded and unloaded again. The AnimationTest constructor writes the table, the
 * sheet and the pictures before it installs the load hook and loads the tables, so the rows are
 * ready when a test body starts. Some tests ask the manager for an action directly; others use its
 * static helpers, which hang a sprite or label under a node, and then step frames of 1/60 s until
 * it leaves. The TextureRecordsTest cases need no table and compare g_Texture2DCache with the
 * engine's own texture and frame caches.
 */
#include <gtest/gtest.h>

#include <string>

#include "Client/CTexture2DCache.h"
#include "Client/GameAnimationManager.h"
#include "Client/Support/ClientEngineTest.h"
#include "Model/GameRes.h"
#include "platform/actions/Animate.h"
#include "platform/actions/DelayTime.h"
#include "platform/base/Log.h"
#include "platform/base/RefPtr.h"
#include "platform/layout/AnimationManager.h"
#include "platform/nodes/Scene.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/textures/SpriteFrameCache.h"
#include "platform/textures/TextureCache.h"

using namespace engine;

namespace {

// Rows 3 to 6 and 10 are row 1 with one attribute added or changed, so a different result comes
// from that attribute alone. Intervals and durations are in milliseconds.
const char* kTable = R"(<animations>
  <animation id="1" animationType="plist" name="glow" frames="3" interval="100"/>
  <animation id="2" animationType="pngs" name="effect/fire_" frames="3" interval="100"/>
  <animation id="3" animationType="plist" name="glow" frames="3" interval="100" repeat="1"/>
  <animation id="4" animationType="plist" name="glow" frames="3" interval="100" repeat="2"/>
  <animation id="5" animationType="plist" name="glow" frames="3" interval="100" scalePercent="150"/>
  <animation id="6" animationType="plist" name="glow" frames="3" interval="100" scalePercent="0"/>
  <animation id="7" animationType="fixAnim" name="burst" duration="1200"/>
  <animation id="8" animationType="wobble" name="glow"/>
  <animation id="9" animationType="plist" name="../glow" frames="3" interval="100"/>
  <animation id="10" animationType="plist" name="glow" frames="5" interval="100"/>
  <animation id="11" animationType="pngs" name="/tmp/fire_" frames="1" interval="100"/>
</animations>)";

// A sheet "effect/glow.plist" holding glow_1.png to glow_3.png.
const char* kSheet = R"(<spritesheet texture="glow.png">
  <frame name="glow_1.png" x="0" y="0" w="40" h="40"/>
  <frame name="glow_2.png" x="40" y="0" w="40" h="40"/>
  <frame name="glow_3.png" x="80" y="0" w="40" h="40"/>
</spritesheet>)";

class AnimationTest : public ClientEngineTest {
protected:
    AnimationTest() {
        m_res.writeBundle("animations.xml", kTable);
        writePicture("effect/glow.png", 120, 40);
        writeFile("effect/glow.plist", kSheet);
        // The numbered pictures of a "pngs" row count from 0, while the frames of the sheet count
        // from 1. Both kinds have three frames.
        for (int i = 0; i < 3; ++i) writePicture("effect/fire_" + std::to_string(i) + ".png", 30, 30);
        // The hook has to be in place before loadRes, because loading the tables is what makes the
        // manager read its animations.
        GameAnimationManager::installLoadHook();
        GameRes::loadRes(false);
    }

    GameAnimationManager& manager() { return GameAnimationManager::getInstance(); }
};

TEST_F(AnimationTest, FrameTimesOfEachPictureKind) {
    struct Case {
        const char* name;
        int id;
        size_t frames;
        float frameTime;
    };
    // A "plist" frame carries interval / 1000 delay units of interval / 1000 each.
    const Case cases[] = {
        {"plist interval 100", 1, 3, 0.01f},
        {"pngs interval 100", 2, 3, 0.1f},
        {"plist frames beyond the sheet are skipped", 10, 3, 0.01f},
    };
    for (const Case& c : cases) {
        // A row that cannot be played gives a DelayTime, not null, so the cast is what proves that
        // a real frame animation came back.
        auto* animate =
            dynamic_cast<Animate*>(manager().getAnimation(c.id, nullptr, Sprite::create(), nullptr));
        ASSERT_NE(animate, nullptr) << c.name;
        const Animation* animation = animate->getAnimation();
        ASSERT_EQ(animation->getFrames().size(), c.frames) << c.name;
        for (const auto& frame : animation->getFrames()) {
            // For an interval of 100 the "plist" row gives 0.1 units * 0.1 s = 0.01 s a frame, and
            // 0.03 s for its three frames. The "pngs" row gives 0.1 s a frame and 0.3 s in all.
            // Row 10 asks for five frames but has the length of the three that exist.
            EXPECT_FLOAT_EQ(frame.delayUnits * animation->getDelayPerUnit(), c.frameTime) << c.name;
        }
        EXPECT_FLOAT_EQ(animate->getDuration(), c.frames * c.frameTime) << c.name;
    }
}

// In these cases the caller gets an action of no length instead of null, so it can still go into a
// sequence and the steps after it run at once. Row 7 has a duration of 1200, yet without a layout
// to play it on it also ends immediately.
TEST_F(AnimationTest, ActionsThatEndAtOnce) {
    struct Case {
        const char* name;
        int id;
    };
    const Case cases[] = {
        {"unknown id", 999},
        {"unknown type", 8},
        {"fixAnim without a layout", 7},
        {"plist name leaving the resources", 9},
        {"pngs name with an absolute path", 11},
    };
    for (const Case& c : cases) {
        ActionInterval* action = manager().getAnimation(c.id, nullptr, Sprite::create(), nullptr);
        ASSERT_NE(dynamic_cast<DelayTime*>(action), nullptr) << c.name;
        EXPECT_EQ(action->getDuration(), 0) << c.name;
    }
}

// The flag is set to true by repeat="1" and left as it was by a row without repeat, even when it
// was already true. A caller therefore has to give it a starting value and cannot reuse it between
// calls unreset.
TEST_F(AnimationTest, OnlyRepeatOneSetsTheLoopFlag) {
    struct Case {
        const char* name;
        int id;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"repeat 1", 3, false, true},
        {"no repeat leaves false", 1, false, false},
        {"no repeat leaves true", 1, true, true},
        {"repeat 2", 4, false, false},
    };
    for (const Case& c : cases) {
        bool loop = c.before;
        // No sprite is passed here, so a "plist" row must also work when there is nothing to
        // scale.
        manager().getAnimation(c.id, nullptr, nullptr, &loop);
        EXPECT_EQ(loop, c.after) << c.name;
    }
}

TEST_F(AnimationTest, PlistScalesTheSpriteAndLoadsInSixteenBits) {
    Sprite* scaled = Sprite::create();
    manager().getAnimation(5, nullptr, scaled, nullptr);
    // 150 percent becomes a scale of 1.5. A value of 0 is ignored and leaves the sprite at 1.0,
    // where applying it would make the sprite vanish.
    EXPECT_FLOAT_EQ(scaled->getScale(), 1.5f);
    Sprite* belowOne = Sprite::create();
    manager().getAnimation(6, nullptr, belowOne, nullptr);
    EXPECT_FLOAT_EQ(belowOne->getScale(), 1.0f);

    Texture2D* sheet = TextureCache::getInstance()->textureForKey(picturePath("effect/glow.png"));
    ASSERT_NE(sheet, nullptr);
    // The sheet is loaded with 16 bits a pixel by changing the process-wide default format, which
    // must be back at RGBA8888 afterwards. If it stayed changed, pictures loaded later would lose
    // colour depth too.
    EXPECT_EQ(sheet->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(AnimationTest, FixAnimRunsTheTimelineOfTheLayoutThatHoldsTheNode) {
    Scene* scene = runScene();
    Node* root = Node::create();
    AnimationManager* timelines = AnimationManager::create();
    timelines->setRootNode(root);
    // The timeline has the name of row 7 but is shorter, 1.0 s against the row's 1.2 s. This lets
    // the test tell which of the two decides how long the effect stays.
    timelines->addTimeline(Timeline("burst", 1.0f));
    root->setAnimationManager(timelines);
    Node* inner = Node::create();
    root->addChild(inner);
    scene->addChild(root);

    // The inner node has no animation manager of its own, so the search has to climb to its parent
    // to find the timeline.
    GameAnimationManager::PlayEffectOnce(inner, 7, 0, 0, 0);

    EXPECT_EQ(timelines->getRunningSequenceName(), "burst");
    ASSERT_EQ(inner->getChildrenCount(), 1u);
    // At 60 frames a second 1.2 s are 72 frames. The child is still there after 71 and gone after
    // 73, which leaves one frame of room for rounding.
    frames(71);
    EXPECT_EQ(inner->getChildrenCount(), 1u) << "the effect lasts 1.2 s";
    frames(2);
    EXPECT_EQ(inner->getChildrenCount(), 0u);
}

TEST_F(AnimationTest, PlayEffectOnceWaitsPlaysAndLeaves) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setContentSize(Size(100, 60));
    scene->addChild(node);

    GameAnimationManager::PlayEffectOnce(node, 1, 10, -5, 0.5f);

    // The sprite is added at once, even though its animation waits half a second; the delay is
    // part of the action it runs.
    ASSERT_EQ(node->getChildrenCount(), 1u);
    auto* effect = dynamic_cast<Sprite*>(node->getChildren().front());
    ASSERT_NE(effect, nullptr);
    // The offset counts from the middle of the node: 100 / 2 + 10 = 60 and 60 / 2 - 5 = 25.
    EXPECT_EQ(effect->getPosition(), Point(60, 25));
    // 0.5 s of delay and 3 frames of 0.01 s: the call-back runs on frame 32.
    frames(31);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(node->getChildrenCount(), 0u);
}

TEST_F(AnimationTest, GlowIsMadeOnceAndRepositioned) {
    Scene* scene = runScene();
    Node* icon = Node::create();
    icon->setContentSize(Size(80, 40));
    scene->addChild(icon);

    Sprite* first = GameAnimationManager::LightEffectOnBack(1, icon, 1.0f, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), GameAnimationManager::kLightTag);
    EXPECT_EQ(first->getZOrder(), -1);
    EXPECT_EQ(first->getPosition(), Point(40, 20));
    EXPECT_EQ(first->numberOfRunningActions(), 1u);

    icon->setScale(2.0f);
    first->setVisible(false);
    // The second call finds the glow it made before and updates its place, order, scale and
    // visibility. Adding another would stack glows on an icon that is refreshed often.
    Sprite* second = GameAnimationManager::LightEffectOnBack(1, icon, 1.5f, 2);
    EXPECT_EQ(second, first);
    EXPECT_EQ(icon->getChildrenCount(), 1u);
    // The icon's scale counts in the placing: 80 * 2 / 2 = 80 and 40 * 2 / 2 = 40.
    EXPECT_EQ(second->getPosition(), Point(80, 40));
    EXPECT_EQ(second->getZOrder(), 2);
    EXPECT_FLOAT_EQ(second->getScale(), 1.5f);
    EXPECT_TRUE(second->isVisible());
    frames(120);
    // One pass lasts 0.03 s and row 1 has no repeat, so an action still running after two seconds
    // shows that the helper adds the loop itself. A count of one also shows that the second call
    // did not leave two loops on the sprite.
    EXPECT_EQ(second->numberOfRunningActions(), 1u) << "the glow plays forever";

    GameAnimationManager::HideLightEffect(icon);
    EXPECT_EQ(icon->getChildrenCount(), 0u);
    // Hiding must also work when there is no glow left, so callers need not keep track of it.
    GameAnimationManager::HideLightEffect(icon);
}

TEST_F(AnimationTest, MovingTextRisesFadesAndLeaves) {
    Scene* scene = runScene();
    Node* node = Node::create();
    node->setContentSize(Size(100, 100));
    scene->addChild(node);

    GameAnimationManager::PlayMovingTextOnce(node, "+25", 0, 10, 0);

    ASSERT_EQ(node->getChildrenCount(), 1u);
    // The RefPtr keeps the label alive after the node lets go of it, so its last position and
    // opacity can still be read below.
    RefPtr<LabelBMFont> label = dynamic_cast<LabelBMFont*>(node->getChildren().front());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "+25");
    EXPECT_EQ(label->getZOrder(), 3);
    EXPECT_EQ(label->getPosition(), Point(50, 60));
    frames(30);
    // The text moves in two parts: 50 points up in the first 30 frames at full opacity, then 30
    // more while it fades. It is gone at frame 48, after 0.8 s.
    EXPECT_FLOAT_EQ(label->getPositionY(), 110);
    EXPECT_EQ(label->getOpacity(), 255);
    frames(17);
    EXPECT_EQ(node->getChildrenCount(), 1u);
    frames(1);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(label->getPositionY(), 140);
    EXPECT_EQ(label->getOpacity(), 0);
}

TEST_F(AnimationTest, ReloadingTheTablesReloadsTheAnimations) {
    EXPECT_TRUE(manager().has(7));
    // The written copy takes the place of the bundled table as a whole, so after a forced load id
    // 7 is gone instead of being merged with the new row.
    m_res.writeCache("animations.xml",
                     R"(<animations><animation id="70" animationType="fixAnim"/></animations>)");

    GameRes::loadRes(false);
    EXPECT_TRUE(manager().has(7)) << "nothing is read again without forcing";
    GameRes::loadRes(true);
    EXPECT_FALSE(manager().has(7));
    EXPECT_TRUE(manager().has(70));
}

TEST_F(AnimationTest, LaterRowOfAnIdReplacesTheEarlier) {
    m_res.writeCache("animations.xml", R"(<animations>
        <animation id="5" animationType="fixAnim" name="a" duration="100"/>
        <animation id="5" animationType="fixAnim" name="b" duration="300"/>
    </animations>)");
    GameRes::loadRes(true);
    AnimationManager* timelines = AnimationManager::create();
    Node* root = Node::create();
    timelines->setRootNode(root);
    // There is a timeline for the later row's name alone, and the expected 0.3 s is that row's
    // duration, not the timeline's 1.0 s.
    timelines->addTimeline(Timeline("b", 1.0f));
    ActionInterval* action = manager().getAnimation(5, timelines, nullptr, nullptr);
    EXPECT_FLOAT_EQ(action->getDuration(), 0.3f);
    // The returned action has not been run by anything, so the timeline was started by
    // getAnimation itself.
    EXPECT_EQ(timelines->getRunningSequenceName(), "b");
}

class TextureRecordsTest : public ClientEngineTest {};

TEST_F(TextureRecordsTest, OnlyWhatHadToBeLoadedIsRecorded) {
    writePicture("a.png", 10, 20);
    writePicture("b.png");
    // This picture goes into the engine's cache directly. Finding it later through findTexture2D
    // is a hit, so it must not enter the records and be unloaded with them.
    TextureCache::getInstance()->addImage("b.png");
    SpriteFrameCache::getInstance()->addSpriteFrame(
        SpriteFrame::createWithTexture(TextureCache::getInstance()->addImage("b.png"), Rect(0, 0, 5, 5)),
        "cached.png");

    Texture2D* a = findTexture2D("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(findTexture2D("a.png"), a);
    EXPECT_NE(findTexture2D("b.png"), nullptr);
    SpriteFrame* frame = findFrame("a.png");
    ASSERT_NE(frame, nullptr);
    // A picture asked for as a frame without belonging to a sheet gets a frame over its full size,
    // here 10 by 20.
    EXPECT_EQ(frame->getRect(), Rect(0, 0, 10, 20));
    EXPECT_EQ(findFrame("a.png"), frame);
    EXPECT_NE(findFrame("cached.png"), nullptr);
    EXPECT_EQ(findFrame("missing.png"), nullptr);

    // Textures are recorded by full path and frames by the name asked for. Each list holds one
    // entry although a.png was requested several times, and the missing picture leaves none.
    EXPECT_EQ(g_Texture2DCache.getTextures(), std::vector<std::string>{picturePath("a.png")});
    EXPECT_EQ(g_Texture2DCache.getFrames(), std::vector<std::string>{"a.png"});
    EXPECT_EQ(loadTexture2D("a.png"), 1);
}

TEST_F(TextureRecordsTest, ClearingUnloadsOnlyTheRecords) {
    writePicture("mine.png");
    writePicture("sheet.png", 64, 64);
    writePicture("startup.png");
    Texture2D* startup = TextureCache::getInstance()->addImage("startup.png");
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFrame(SpriteFrame::createWithTexture(startup, Rect(0, 0, 8, 8)), "ui.png");
    findFrame("mine.png");
    Texture2D* sheet = findTexture2D("sheet.png");
    // This frame is added by hand and so has no record of its own. It must still go when its
    // texture does, or the frame cache would keep a frame of an unloaded picture.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(sheet, Rect(0, 0, 8, 8)), "cut.png");

    clearGameCache();

    EXPECT_EQ(frames->spriteFrameByName("mine.png"), nullptr);
    EXPECT_EQ(frames->spriteFrameByName("cut.png"), nullptr)
        << "frames cut from a recorded texture go with it";
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("mine.png"), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("sheet.png"), nullptr);
    EXPECT_NE(frames->spriteFrameByName("ui.png"), nullptr);
    // The start-up picture was loaded past the records, so it stays the same object and the
    // pointer taken before clearing is still valid.
    EXPECT_EQ(TextureCache::getInstance()->textureForKey("startup.png"), startup);
    EXPECT_TRUE(g_Texture2DCache.getTextures().empty());
    EXPECT_TRUE(g_Texture2DCache.getFrames().empty());
}

TEST_F(TextureRecordsTest, NamesOutsideTheResourcesLoadNothing) {
    // Both pictures exist, so the names below that reach them by a detour are turned down for
    // their form and not because a file is missing.
    writePicture("inside/ok.png");
    writePicture("inside/ok..png");
    struct Case {
        std::string name;
        bool loads;
    };
    // A ".." counts when it is a whole part of the path, with either kind of slash, even if the
    // path would end up at an existing picture. Two dots inside a file name are allowed, and so is
    // an absolute path within the picture folder.
    const Case cases[] = {
        {"inside/ok.png", true},
        {picturePath("inside/ok.png"), true},
        {"inside/../inside/ok.png", false},
        {"..\\pictures\\inside\\ok.png", false},
        {"../pictures/inside/ok.png", false},
        {picturePath("../pictures/inside/ok.png"), false},
        {picturePath("inside/ok.png/.."), false},
        {"/etc/hostname", false},
        {"inside/ok..png", true},
    };
    for (const Case& c : cases) {
        // Each case has its own capture, so a refusal logged for an earlier name cannot satisfy
        // the check for a later one.
        LogCapture log;
        EXPECT_EQ(findTexture2D(c.name) != nullptr, c.loads) << c.name;
        EXPECT_EQ(findFrame(c.name) != nullptr, c.loads) << c.name;
        EXPECT_EQ(log.contains("refusing picture"), !c.loads) << c.name;
    }
}

}  // namespace
