/*
 * Checks the small portrait that stands for a creature card, with its level, half-stars, star
 * frame, glow and tint. InitHead fills it from a creature and clearHead brings it back to the
 * empty state it has after loading. The same head is filled again and again, so most tests look
 * for leftovers: labels that wander, a glow that stays or a frame from the card before. The
 * fixture notes the labels' loaded positions, and shifts are measured from those.
 */
#include <gtest/gtest.h>

#include "Battle/Creature.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/GameAnimationManager.h"
#include "WidgetTest.h"
#include "platform/files/FileUtils.h"

using namespace engine;

namespace {

class SmallHeadTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* frame : {"zh_zhaohuanhui.png", "zh_zhaohuanlv.png", "zh_zhaohuanlan.png",
                                  "zh_zhaohuanzi.png", "zh_zhaohuancheng.png", "liontou.png"}) {
            writePicture(frame);
        }
        m_head = SmallHead::Load();
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use m_head
        // without a check of their own.
        ASSERT_TRUE(m_head);
        m_screen->addChild(m_head);
        // Taken before InitHead has moved anything, as the base for the offsets in the shift test.
        m_lv1X = m_head->getLevelLabel(false)->getPositionX();
        m_lv2X = m_head->getLevelLabel(true)->getPositionX();
    }

    // The defaults leave half-stars and awakening at 0, so a plain creature shows neither the "+"
    // label nor a glow.
    std::shared_ptr<Creature> creature(int level = 12, int star = 3, int halfStars = 0, int awake = 0) {
        auto made = std::make_shared<Creature>();
        made->m_level = level;
        made->m_star = star;
        made->m_semiPentacle = halfStars;
        made->m_awake = awake;
        made->m_pic = "lion";
        return made;
    }
    bool showsStar(const char* frame) { return m_head->getStarFrame()->isFrameDisplayed(findFrame(frame)); }
    // Finds the glow by its tag among the head's children; null means that there is none.
    Node* glow() { return m_head->getChildByTag(GameAnimationManager::kLightTag); }

    // The screen owns the head as its child, so this plain pointer is good while the head stays on
    // the screen.
    SmallHead* m_head = nullptr;
    float m_lv1X = 0;
    float m_lv2X = 0;
};

// An empty head is fully transparent instead of removed, and it keeps the same frame as a one-star
// creature.
TEST_F(SmallHeadTest, LoadedHeadIsEmpty) {
    EXPECT_EQ(m_head->getCardIndex(), SmallHead::kEmptyIndex);
    EXPECT_EQ(m_head->getOpacity(), 0);
    EXPECT_FALSE(m_head->getLevelLabel(false)->isVisible());
    EXPECT_FALSE(m_head->getLevelLabel(true)->isVisible());
    EXPECT_FALSE(m_head->getPentacleLabel()->isVisible());
    EXPECT_TRUE(showsStar("zh_zhaohuanhui.png"));
}

TEST_F(SmallHeadTest, ShowsTheCreature) {
    m_head->InitHead(creature(12, 3, 2), 4, false, false);
    EXPECT_EQ(m_head->getCardIndex(), 4);
    EXPECT_EQ(m_head->getOpacity(), 255);
    EXPECT_EQ(m_head->getLevelLabel(false)->getString(), "12");
    EXPECT_TRUE(m_head->getLevelLabel(false)->isVisible());
    EXPECT_FALSE(m_head->getLevelLabel(true)->isVisible());
    EXPECT_EQ(m_head->getPentacleLabel()->getString(), "+2");
    EXPECT_TRUE(m_head->getPentacleLabel()->isVisible());
    EXPECT_TRUE(showsStar("zh_zhaohuanlan.png"));
    EXPECT_TRUE(
        m_head->isFrameDisplayed(findFrame(FileUtils::getInstance()->fullPathForFilename("liontou.png"))));
    EXPECT_FALSE(m_head->isFlipX());

    // The same card index with 0 half-stars must still refresh the head; otherwise the "+2" from
    // the first call would stay.
    m_head->InitHead(creature(12, 3, 0), 4, false, false);
    EXPECT_FALSE(m_head->getPentacleLabel()->isVisible()) << "no half-stars, no label";
}

TEST_F(SmallHeadTest, FlippedHeadShowsItsLevelOnTheSecondLabelAndAMirroredPicture) {
    m_head->InitHead(creature(7), 0, true, false);
    EXPECT_TRUE(m_head->isFlipped());
    EXPECT_TRUE(m_head->isFlipX());
    EXPECT_FALSE(m_head->getLevelLabel(false)->isVisible());
    EXPECT_TRUE(m_head->getLevelLabel(true)->isVisible());
    EXPECT_EQ(m_head->getLevelLabel(true)->getString(), "7");
}

// Offsets are counted from the loaded position, not from the step before. Unflipped, the first
// label moves 40 to the right; flipped, the second moves 40 to the left. Changing sides has to put
// back the label that is no longer used, as in the step from 40, 0 to 0, -40.
TEST_F(SmallHeadTest, LevelLabelShiftsInOnceAndBack) {
    struct Step {
        bool flip;
        bool shift;
        float lv1Offset;
        float lv2Offset;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"shift twice: 40 in, not 80", {{false, true, 40, 0}, {false, true, 40, 0}}},
        {"shift, then none: back in place", {{false, true, 40, 0}, {false, false, 0, 0}}},
        {"flipped shift moves the second label in", {{true, true, 0, -40}, {true, true, 0, -40}}},
        {"flipped shift, then none", {{true, true, 0, -40}, {true, false, 0, 0}}},
        {"shift, then flipped shift", {{false, true, 40, 0}, {true, true, 0, -40}}},
        {"cycles do not wander",
         {{false, true, 40, 0}, {false, false, 0, 0}, {false, true, 40, 0}, {false, false, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps) {
            m_head->InitHead(creature(), 1, step.flip, step.shift);
            EXPECT_EQ(m_head->getLevelLabel(false)->getPositionX(), m_lv1X + step.lv1Offset);
            EXPECT_EQ(m_head->getLevelLabel(true)->getPositionX(), m_lv2X + step.lv2Offset);
        }
        // The cases share one head, so clearing also gives the next case an unshifted start.
        m_head->clearHead();
        EXPECT_EQ(m_head->getLevelLabel(false)->getPositionX(), m_lv1X) << "clearing undoes the shift";
        EXPECT_EQ(m_head->getLevelLabel(true)->getPositionX(), m_lv2X);
    }
}

// Each InitHead first removes the old glow and then adds one only for awakening 1 to 3. The order
// 2, 0, 4, 1 shows removal, no glow above the range, and a glow coming back on a head that had
// lost it.
TEST_F(SmallHeadTest, AwakeningGlowFollowsTheCard) {
    m_head->InitHead(creature(1, 1, 0, 2), 0, false, false);
    ASSERT_TRUE(glow());
    EXPECT_TRUE(glow()->isVisible());
    m_head->InitHead(creature(1, 1, 0, 0), 0, false, false);
    EXPECT_FALSE(glow()) << "awakening 0 after 2: the glow is removed and none added";
    m_head->InitHead(creature(1, 1, 0, 4), 0, false, false);
    EXPECT_FALSE(glow()) << "only awakening levels 1 to 3 glow";
    m_head->InitHead(creature(1, 1, 0, 1), 0, false, false);
    EXPECT_TRUE(glow());
    m_head->clearHead();
    EXPECT_FALSE(glow());
}

TEST_F(SmallHeadTest, StarFrameByStar) {
    struct Case {
        int star;
        const char* frame;
    };
    // The order matters: 5 sets the frame that the unknown stars 0 and 6 must then leave alone,
    // and 4 after them shows that known stars still change it.
    const Case cases[] = {{1, "zh_zhaohuanhui.png"},   {2, "zh_zhaohuanlv.png"},
                          {5, "zh_zhaohuancheng.png"}, {0, "zh_zhaohuancheng.png"},
                          {6, "zh_zhaohuancheng.png"}, {4, "zh_zhaohuanzi.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.star);
        m_head->updateStar(c.star);
        EXPECT_TRUE(showsStar(c.frame)) << "an unknown star keeps the frame";
    }
}

TEST_F(SmallHeadTest, MaskTintsTheHead) {
    struct Case {
        int mask;
        Color3B tint;
    };
    // Here too the order counts: 7 is stored as the mask but has no tint, so the colour of 2
    // remains. Mask 0 brings back plain white.
    const Case cases[] = {{1, {80, 80, 80}}, {2, {150, 50, 50}}, {7, {150, 50, 50}}, {0, {255, 255, 255}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        m_head->setMask(c.mask);
        EXPECT_EQ(m_head->getMask(), c.mask);
        EXPECT_EQ(m_head->getColor(), c.tint) << "another value keeps the tint";
    }
}

TEST_F(SmallHeadTest, ClearingEmptiesTheHead) {
    // Every argument differs from the empty state, flip and shift included, so a value that
    // clearHead forgets would show below.
    m_head->InitHead(creature(9, 4, 1, 1), 3, true, true);
    m_head->setMask(SmallHead::kMaskRed);
    m_head->clearHead();
    EXPECT_EQ(m_head->getCardIndex(), SmallHead::kEmptyIndex);
    EXPECT_FALSE(m_head->getCreature());
    EXPECT_FALSE(m_head->isFlipped());
    EXPECT_EQ(m_head->getMask(), SmallHead::kMaskNone);
    EXPECT_EQ(m_head->getOpacity(), 0);
    EXPECT_TRUE(showsStar("zh_zhaohuanhui.png"));
    EXPECT_FALSE(m_head->getPentacleLabel()->isVisible());
}

}  // namespace
