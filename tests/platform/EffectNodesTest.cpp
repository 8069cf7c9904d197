#include <gtest/gtest.h>

#include "EngineTest.h"
#include "platform/actions/MoveBy.h"
#include "platform/base/Log.h"
#include "platform/nodes/ClippingNode.h"
#include "platform/nodes/LayerColor.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/RenderTexture.h"
#include "platform/nodes/Scale9Sprite.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelTTF.h"
#include "platform/textures/SpriteFrameCache.h"

using namespace engine;

class EffectNodesTest : public EngineTest {};

TEST_F(EffectNodesTest, RenderTextureCreationCanFail) {
    struct Case {
        const char* name;
        int width, height;
        bool available;
        bool created;
    };
    const Case cases[] = {
        {"ordinary", 120, 30, true, true},
        {"zero width", 0, 30, true, false},
        {"too large", 5000, 30, true, false},
        {"out of texture memory", 120, 30, false, false},
    };
    for (const Case& c : cases) {
        RenderTexture::setAvailable(c.available);
        EXPECT_EQ(RenderTexture::create(c.width, c.height) != nullptr, c.created) << c.name;
    }
}

TEST_F(EffectNodesTest, RenderTextureRecordsWhatIsVisitedBetweenBeginAndEnd) {
    RenderTexture* target = RenderTexture::create(64, 32);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getSprite()->getTexture()->getContentSize(), Size(64, 32));
    LabelTTF* label = LabelTTF::create("x", "Arial", 10);
    label->visit();
    target->beginWithClear(0, 0, 0, 0);
    label->setBlendFunc(BlendFunc{BlendFunc::SRC_ALPHA, BlendFunc::ONE});
    for (int i = 0; i < 3; ++i) {
        label->setPosition(Point(static_cast<float>(i), 0));
        label->visit();
    }
    target->end();
    label->visit();
    ASSERT_EQ(target->getDrawCount(), 3u);
    EXPECT_EQ(target->getDraws()[2].position, Point(2, 0));
    EXPECT_EQ(target->getDraws()[0].blend, (BlendFunc{BlendFunc::SRC_ALPHA, BlendFunc::ONE}));
    EXPECT_EQ(RenderTexture::getActive(), nullptr);
}

TEST_F(EffectNodesTest, ProgressTimerKeepsItsSettingsAndClampsThePercentage) {
    Sprite* sprite = Sprite::createWithTexture(Texture2D::create(200, 20));
    ProgressTimer* bar = ProgressTimer::create(sprite);
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    bar->setPercentage(3 * 100 / 7.0f);
    EXPECT_NEAR(bar->getPercentage(), 42.857f, 1e-3);
    bar->setPercentage(140);
    EXPECT_EQ(bar->getPercentage(), 100);
    bar->setPercentage(-1);
    EXPECT_EQ(bar->getPercentage(), 0);
    bar->setSprite(Sprite::createWithTexture(Texture2D::create(50, 5)));
    EXPECT_EQ(bar->getContentSize(), Size(50, 5));
}

TEST_F(EffectNodesTest, NineSliceSpriteTakesItsPreferredSize) {
    writePng("shurukuang.png", 30, 30);
    Scale9Sprite* box = Scale9Sprite::create("shurukuang.png");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(30, 30));
    box->setPreferredSize(Size(510, 40));
    EXPECT_EQ(box->getContentSize(), Size(510, 40));
    EXPECT_EQ(box->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(Scale9Sprite::create("none.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("none.png"), nullptr);
}

TEST_F(EffectNodesTest, ParticleSystemFromCodeStopsAfterItsDurationAndRemovesItself) {
    Scene* scene = runScene();
    ParticleSystem* stars = ParticleSystem::createWithTotalParticles(80);
    ParticleSystem::Config& config = stars->config();
    config.duration = 0.5f;
    config.life = 0.5f;
    config.emissionRate = 80 / 0.5f;
    config.endSize = ParticleSystem::kStartSizeEqualToEndSize;
    stars->setAutoRemoveOnFinish(true);
    scene->addChild(stars, 10);
    frames(30);
    EXPECT_FALSE(stars->isActive());
    EXPECT_EQ(stars->getParticleCount(), 80u);
    frames(29);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "particles still alive";
    frames(2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EffectNodesTest, ParticleSystemFromAFile) {
    Scene* scene = runScene();
    writePng("effect/stars.png", 16, 16);
    writeFile("effect/explode.plist",
              R"(<particleSystem totalParticles="50" duration="-1" life="1" emissionRate="25" gravityX="0" )"
              R"(gravityY="-10" startColorR="0.5" texture="effect/stars.png" blendAdditive="1"/>)");
    ParticleSystem* burst = ParticleSystem::create("effect/explode.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->config().totalParticles, 50);
    EXPECT_EQ(burst->config().gravity, Point(0, -10));
    EXPECT_FLOAT_EQ(burst->config().startColor.r, 0.5f);
    EXPECT_TRUE(burst->config().blendAdditive);
    ASSERT_NE(burst->getTexture(), nullptr);
    scene->addChild(burst);
    frames(600);
    EXPECT_TRUE(burst->isActive()) << "an infinite duration never stops";
    EXPECT_NEAR(static_cast<double>(burst->getParticleCount()), 25, 1) << "rate x life alive at once";

    LogCapture log;
    EXPECT_EQ(ParticleSystem::create("effect/none.plist"), nullptr);
    EXPECT_TRUE(log.contains("effect/none.plist not found"));
}

TEST_F(EffectNodesTest, ClippingNodeStencilFollowsTheLifecycle) {
    Scene* scene = runScene();
    LayerColor* shade = LayerColor::create(Color4B{0, 0, 0, 120}, 960, 640);
    Node* stencil = Node::create();
    ClippingNode* clip = ClippingNode::create(stencil);
    RefPtr<Node> keep(clip);
    clip->setAlphaThreshold(1);
    clip->setInverted(true);
    clip->addChild(shade);
    scene->addChild(clip);
    EXPECT_TRUE(stencil->isRunning());
    stencil->runAction(MoveBy::create(0.1f, Point(10, 0)));
    frames(6);
    EXPECT_EQ(stencil->getPositionX(), 10);
    EXPECT_EQ(shade->getOpacity(), 120);
    EXPECT_TRUE(clip->isInverted());
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}
