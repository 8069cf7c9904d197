/*
 * Checks the small widgets of the battle screen one at a time: hit point bars, mana counters, buff
 * icons and the hero's body. The hit point bars are built in code and stepped by hand with fixed
 * time steps, while most other widgets are read from their layouts and, where position, parent or
 * timelines matter, added to the fixture's screen. A test then feeds in a percentage, a role, an
 * effect or a picture name and reads the result back from the widget's parts. Several tests feed
 * the same widget repeatedly, because state left from the previous value is what they look for.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/CardMenu/CardInfo.h"
#include "WidgetFixture.h"
#include "platform/layout/LayoutReader.h"

using namespace engine;

namespace {

class BattleBarsTest : public WidgetTest {
protected:
    // The battle screen's hero bar.
    static HpBar* heroBar(bool mirrored, bool flipped) {
        // Two thresholds are added to the base picture: at 50 and below the bar shows
        // "n_xuehuang.png", at 25 and below "n_xuehong.png".
        HpBar* bar = HpBar::create();
        bar->initHpBar("n_xuelv.png", mirrored, flipped, "n_xuetiaohong.png", "n_xuetiaoqing.png");
        bar->addBarColor(50, "n_xuehuang.png");
        bar->addBarColor(25, "n_xuehong.png");
        return bar;
    }

    template <class T>
    static T* read(const char* layout) {
        return LayoutReader::read<T>(layout);
    }

    // Frames of 1/60 s until the bar stops changing, at most `limit`.
    static int framesUntilSettled(HpBar* bar, float main, float loss, int limit = 200) {
        // Returns the number of updates needed, counted from 1, or -1 if the limit is reached. The
        // exact comparison of floats is intended: a bar has to stop on its target, not merely near
        // it.
        for (int frame = 1; frame <= limit; ++frame) {
            bar->updateSubBar(1.0f / 60);
            if (bar->getMainBar()->getPercentage() == main && bar->getLossBar()->getPercentage() == loss)
                return frame;
        }
        return -1;
    }
};

}  // namespace

// At 40 points a second one frame moves a bar by 2/3 of a point. A loss of 40 points thus takes 60
// frames and a gain of 20 takes 30, while 1 point needs 1.5 frames and so ends in the second.
TEST_F(BattleBarsTest, TrailingBarsMoveFortyPointsASecond) {
    struct Case {
        const char* name;
        float from, to;
        // Right after setPercent.
        float main, loss, gain;
        int frames;
    };
    const Case cases[] = {
        {"loss 100 -> 60 slides the loss bar", 100, 60, 60, 100, 60, 60},
        {"gain 60 -> 80 grows the main bar", 60, 80, 60, 60, 80, 30},
        {"loss 80 -> 79 within one frame", 80, 79, 79, 80, 79, 2},
    };
    for (const Case& c : cases) {
        HpBar* bar = heroBar(false, false);
        bar->setPercent(c.from);
        // Brings all parts to the starting value first, so the next change begins from a bar at
        // rest.
        framesUntilSettled(bar, c.from, c.from);
        bar->setPercent(c.to);
        EXPECT_EQ(bar->getMainBar()->getPercentage(), c.main) << c.name;
        EXPECT_EQ(bar->getLossBar()->getPercentage(), c.loss) << c.name;
        // The gain bar jumps to the new value at once in each case; on a gain it marks where the
        // main bar is growing to.
        EXPECT_EQ(bar->getGainBar()->getPercentage(), c.gain) << c.name;
        EXPECT_EQ(framesUntilSettled(bar, c.to, c.to), c.frames) << c.name;
    }
}

// While the main bar grows, the loss bar must keep level with it in every frame, or a gain would
// look like a loss.
TEST_F(BattleBarsTest, LossBarJumpsUpWithAGrowingMainBar) {
    HpBar* bar = heroBar(false, false);
    bar->setPercent(60);
    framesUntilSettled(bar, 60, 60);
    bar->setPercent(80);
    for (int frame = 0; frame < 10; ++frame) {
        bar->updateSubBar(1.0f / 60);
        EXPECT_EQ(bar->getLossBar()->getPercentage(), bar->getMainBar()->getPercentage()) << frame;
    }
    // Ten frames of 2/3 of a point lead from 60 to about 66.67; the tolerance covers the rounding
    // of ten additions.
    EXPECT_NEAR(bar->getMainBar()->getPercentage(), 60 + 10 * 40 / 60.0f, 1e-3);
}

TEST_F(BattleBarsTest, HeroBarColourFollowsTheThresholds) {
    struct Case {
        float percent;
        const char* picture;
    };
    // A threshold belongs to the lower colour, so 50 already changes the picture and 51 does not.
    // The final 100 comes after 0 on the same bar and shows that the colour also returns.
    const Case cases[] = {{51, "n_xuelv.png"},   {50, "n_xuehuang.png"}, {40, "n_xuehuang.png"},
                          {25, "n_xuehong.png"}, {20, "n_xuehong.png"},  {0, "n_xuehong.png"},
                          {100, "n_xuelv.png"}};
    HpBar* bar = heroBar(true, false);
    for (const Case& c : cases) {
        bar->setPercent(c.percent);
        EXPECT_TRUE(showsPicture(bar->getMainBar()->getSprite(), c.picture)) << c.percent;
    }
}

TEST_F(BattleBarsTest, MirroredBarsGrowFromTheRight) {
    struct Case {
        bool mirrored, flipped;
        float midpointX;
    };
    // The two flags are independent: mirroring moves the fixed edge to the right (midpoint 1),
    // flipping only turns the pictures and leaves the midpoint at 0.
    for (const Case& c : {Case{true, false, 1}, Case{false, true, 0}}) {
        HpBar* bar = heroBar(c.mirrored, c.flipped);
        ASSERT_EQ(bar->getChildrenCount(), 3u);
        // Children of equal order are drawn in sequence, so the gain bar lies at the bottom and
        // the main bar covers the others.
        EXPECT_EQ(bar->getChildren()[0], bar->getGainBar());
        EXPECT_EQ(bar->getChildren()[2], bar->getMainBar());
        for (ProgressTimer* part : {bar->getMainBar(), bar->getLossBar(), bar->getGainBar()}) {
            EXPECT_EQ(part->getMidpoint(), Point(c.midpointX, 0.5f)) << c.mirrored;
            EXPECT_EQ(part->getBarChangeRate(), Point(1, 0));
            EXPECT_EQ(part->getAnchorPoint(), Point(0, 0));
            EXPECT_EQ(part->getSprite()->isFlipX(), c.flipped);
            EXPECT_EQ(part->getPercentage(), 100);
        }
    }
}

TEST_F(BattleBarsTest, ManaCountersShowTheRoleAndLocateTheirColours) {
    MpBar* bar = read<MpBar>("MpBar");
    ASSERT_NE(bar, nullptr);
    bar->setPosition(Point(100, 200));
    m_screen->addChild(bar);
    Role role;
    // Blue is left out on purpose: a colour the role has no entry for must show "0".
    role.m_mana = {{Role::s_white, 3}, {Role::s_red, 5}, {Role::s_green, 12}, {Role::s_dark, 7}};
    bar->updateMana(role);

    struct Case {
        int colour;
        const char* counter;
        Point placeholder;
    };
    // Placeholders of the layout, bar-space; the bar's anchor is its centre.
    const Case cases[] = {
        {Role::s_white, "3", {45, 8}},   {Role::s_red, "5", {105, 8}},  {Role::s_blue, "0", {165, 8}},
        {Role::s_green, "12", {225, 8}}, {Role::s_dark, "7", {285, 8}},
    };
    for (const Case& c : cases) {
        ASSERT_NE(bar->getCounter(c.colour), nullptr) << c.colour;
        EXPECT_EQ(bar->getCounter(c.colour)->getString(), c.counter) << c.colour;
        // The bar measures 300 x 50 and is placed by its centre, so its lower left corner is at
        // (-50, 175). The white placeholder at (45, 8) therefore lies at (-5, 183) on the screen.
        EXPECT_EQ(bar->getManaIconPosition(c.colour),
                  Point(100 - 150 + c.placeholder.x, 200 - 25 + c.placeholder.y))
            << c.colour;
    }
    // A colour without a counter gives a point far off the screen rather than an error.
    EXPECT_EQ(bar->getManaIconPosition(Role::s_gray), Point(-10000, -10000));
    EXPECT_EQ(bar->getManaIconPosition(0x11001101), Point(-10000, -10000));
}

TEST_F(BattleBarsTest, ManaIconsGiveWayToTheirGlows) {
    MpBar* bar = read<MpBar>("MpBar");
    ASSERT_NE(bar, nullptr);
    int icons = 0;
    for (Node* child : bar->getChildren()) {
        auto* icon = dynamic_cast<Sprite*>(child);
        // Picks out the icons by their glow child with tag 1999; number labels and other children
        // are passed over.
        if (!icon || dynamic_cast<LabelAtlas*>(child) || !icon->getChildByTag(1999)) continue;
        ++icons;
        EXPECT_EQ(icon->getOpacity(), 0);
        EXPECT_EQ(icon->getChildByTag(1999)->getZOrder(), -1);
    }
    // Without this count the test would also pass if the loop had found no icon.
    EXPECT_EQ(icons, 5);
}

TEST_F(BattleBarsTest, BuffCountShowsFromTwoStacks) {
    struct Case {
        int stacks;
        bool shown;
        const char* text;
    };
    BuffView* view = read<BuffView>("BuffView");
    ASSERT_NE(view, nullptr);
    m_screen->addChild(view);
    // One view takes all the values in turn, so the 0 after the 3 shows that the label is hidden
    // again. Negative counts are treated like none.
    for (const Case& c : {Case{1, false, ""}, Case{3, true, "3"}, Case{0, false, ""}, Case{-4, false, ""}}) {
        auto effect = std::make_shared<SkillEffect>();
        effect->m_pic = "buff/buff_2";
        effect->m_stacks = c.stacks;
        view->UpdateEffect(effect);
        EXPECT_EQ(view->getStackLabel()->isVisible(), c.shown) << c.stacks;
        if (c.shown) EXPECT_EQ(view->getStackLabel()->getString(), c.text);
        EXPECT_EQ(view->getStackLabel()->getScale(), 2);
    }
    EXPECT_TRUE(showsPicture(view, "buff/buff_2.png"));
}

TEST_F(BattleBarsTest, BuffDescriptionOnlyInsideTheCardDetails) {
    auto effect = std::make_shared<SkillEffect>();
    effect->m_pic = "buff/buff_2";
    effect->m_desc = "Acts in the round it arrives.";

    BuffView* onCard = read<BuffView>("BuffView");
    m_screen->addChild(onCard);
    EXPECT_FALSE(onCard->getDescButton()->isVisible());
    EXPECT_FALSE(onCard->getDescButton()->isEnabled());
    EXPECT_EQ(onCard->getDescButton()->getTouchPriority(), -11);
    onCard->UpdateEffect(effect);
    EXPECT_FALSE(onCard->getDescButton()->isVisible());

    CardInfo* popup = CardInfo::Load();
    ASSERT_TRUE(popup);
    m_screen->addChild(popup);
    BuffView* inPopup = read<BuffView>("BuffView");
    // The view finds the details popup through its parents, so being its child is what makes the
    // description available.
    popup->addChild(inPopup);
    inPopup->onDesc(nullptr);
    EXPECT_FALSE(popup->getEffDesc()->isVisible()) << "no description yet";
    inPopup->UpdateEffect(effect);
    EXPECT_TRUE(inPopup->getDescButton()->isVisible());
    EXPECT_TRUE(inPopup->getDescButton()->isEnabled());
    inPopup->onDesc(nullptr);
    EXPECT_EQ(popup->getEffDesc()->getString(), "Acts in the round it arrives.");
    EXPECT_TRUE(popup->getEffDesc()->isVisible());
    // The description is still showing from the previous call, and a request from a card outside
    // must leave it as it is.
    onCard->onDesc(nullptr);
    EXPECT_TRUE(popup->getEffDesc()->isVisible()) << "a card outside the popup shows nothing there";
}

TEST_F(BattleBarsTest, BuffIconOfARefusedNameShowsNothing) {
    BuffView* view = read<BuffView>("BuffView");
    auto effect = std::make_shared<SkillEffect>();
    effect->m_pic = "buff/buff_2";
    // A valid icon is shown first, so the null texture at the end proves that the refused name
    // removed it. The same effect object is passed again, so the view must read the name anew each
    // time.
    view->UpdateEffect(effect);
    effect->m_pic = "../../etc/passwd";
    view->UpdateEffect(effect);
    EXPECT_EQ(view->getTexture(), nullptr);
}

TEST_F(BattleBarsTest, MirroredBodyFacesLeft) {
    CardBodyUI* body = read<CardBodyUI>("Body");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(body->GetBody(), nullptr);
    // A scale other than 1 shows that mirroring changes just the sign of the horizontal scale and
    // keeps its size.
    body->setScale(0.8f);
    body->updatyBody("monster/lang.png", false);
    EXPECT_EQ(body->getScaleX(), 0.8f);
    EXPECT_FALSE(body->GetBody()->isFlipX());
    EXPECT_EQ(body->GetBody()->getContentSize(), Size(90, 100));

    body->updatyBody("monster/lang.png", true);
    EXPECT_EQ(body->getScaleX(), -0.8f);
    EXPECT_EQ(body->getScaleY(), 0.8f);
    EXPECT_TRUE(body->GetBody()->isFlipX());
    EXPECT_TRUE(body->isMirrored());
    // Mirroring a second time must not turn the body back: the sign is set from the flag, not
    // toggled.
    body->updatyBody("monster/lang.png", true);
    EXPECT_EQ(body->getScaleX(), -0.8f);

    body->updatyBody("../monster/lang.png", true);
    EXPECT_EQ(body->GetBody()->getTexture(), nullptr);
}

TEST_F(BattleBarsTest, BodyTimelinesRunOnlyWithTheirManager) {
    CardBodyUI* body = read<CardBodyUI>("Body");
    ASSERT_NE(body->getAnimationManager(), nullptr);
    m_screen->addChild(body);
    body->attackCallBack();
    EXPECT_EQ(body->getAnimationManager()->getRunningSequenceName(), "attack");
    // The attack timeline has ended within 24 frames, or 0.4 s, leaving no running sequence and
    // the body at its resting place.
    frames(24);
    EXPECT_EQ(body->getAnimationManager()->getRunningSequenceName(), "");
    EXPECT_EQ(body->GetBody()->getPosition(), Point(50, 55));
    body->beAttackCallBack();
    EXPECT_EQ(body->getAnimationManager()->getRunningSequenceName(), "beAttack");
    // Called while "beAttack" is still running; the death timeline takes over without waiting for
    // it.
    body->dieCallBack();
    EXPECT_EQ(body->getAnimationManager()->getRunningSequenceName(), "die");

    // A body made without a layout has no animation manager, so its callbacks must do nothing.
    CardBodyUI* bare = CardBodyUI::create();
    bare->attackCallBack();
    EXPECT_EQ(bare->getAnimationManager(), nullptr);
}
