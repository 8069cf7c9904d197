// The sign-in page from the hub's icon: one icon per reward with its
// picture, the signed days marked, signing and going back.
#include <gtest/gtest.h>

#include "Client/CTexture2DCache.h"
#include "Client/Dayly/DaylySignIcon.h"
#include "Client/GameAnimationManager.h"
#include "DaylyTest.h"
#include "platform/controls/ControlButton.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/LayerColor.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

class DaylySignTest : public DaylyTest {
protected:
    // Puts the sign-in entry in place before the hub is shown, then taps icon 0, so the entry has
    // to be the manager's first. The effects heard so far are thrown away, which leaves a test
    // with the sounds of the tap alone. Returns null if no sign-in page opened.
    DaylySign* openPage(int signDay, int times = 0, int base = 1) {
        m_sign = addSignEntry(signDay, times, base);
        showHub();
        answerPolls();
        takeEffects();
        tapIcon(0);
        return signPage();
    }
    DaylySignIcon* icon(size_t index) const { return signPage()->getIcons().at(index).get(); }
    // A day counts as marked when both the mark and the shade are visible; either one alone reads
    // as unmarked.
    static bool marked(DaylySignIcon* icon) {
        return icon->getFinishMark()->isVisible() && icon->getEnabledShade()->isVisible();
    }
    // Compares texture identity, not content. A picture that is not found gives false, so a sprite
    // without a texture cannot match a missing picture by both being null.
    static bool shows(Sprite* sprite, const char* picture) {
        Texture2D* texture = findTexture2D(picture);
        return texture && sprite->getTexture() == texture;
    }

    // The entry behind the open page, kept so that a test can read its counters after a sign or
    // change it while the page is up.
    std::shared_ptr<DaylyData_Sign> m_sign;
};

TEST_F(DaylySignTest, TheIconShowsThePageWithOneDayPerReward) {
    DaylySign* page = openPage(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0003.mp3"});
    EXPECT_EQ(page->getParent(), m_hub);
    EXPECT_EQ(page->getPosition(), Point(480, 320));
    EXPECT_EQ(page->getSignCaption()->getString(), "Sign");
    EXPECT_EQ(page->getBackCaption()->getString(), "Back");
    EXPECT_EQ(page->getText()->getString(), "Sign in every day for a reward.");
    // Icons stand 60 apart, six to a row: days 1 to 6 run from x 15 to 315 at y 320, and day 7
    // wraps to x 15, one step lower at y 260.
    const struct {
        Point at;
        const char* amount;
    } days[] = {{{15, 320}, "500"}, {{75, 320}, "2"},  {{135, 320}, "1"}, {{195, 320}, "300"},
                {{255, 320}, "20"}, {{315, 320}, "1"}, {{15, 260}, "1"}};
    ASSERT_EQ(page->getIcons().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(icon(i)->getParent(), page);
        EXPECT_EQ(icon(i)->getPosition(), days[i].at);
        EXPECT_EQ(icon(i)->getScale(), 0.8f);
        EXPECT_EQ(icon(i)->getDayLabel()->getString(), std::to_string(i + 1));
        EXPECT_EQ(icon(i)->getNumberLabel()->getString(), days[i].amount);
        EXPECT_TRUE(icon(i)->getNumberLabel()->isVisible());
        EXPECT_FALSE(marked(icon(i)));
    }
    EXPECT_TRUE(page->getSignButton()->isEnabled());
}

TEST_F(DaylySignTest, EachRewardShowsThePictureOfItsType) {
    openPage(0);
    ASSERT_EQ(signPage()->getIcons().size(), 7u);
    EXPECT_TRUE(icon(0)->getIconSpr()->isFrameDisplayed(findFrame("jinbi.png"))) << "gold";
    EXPECT_TRUE(shows(icon(1)->getIconSpr(), "item/item_1_card.png")) << "the item's card icon";
    EXPECT_TRUE(shows(icon(2)->getIconSpr(), "monster/kuloutou.png")) << "the card's head";
    EXPECT_TRUE(icon(3)->getIconSpr()->isFrameDisplayed(findFrame("ui/commonui/reward5.png")))
        << "experience";
    EXPECT_TRUE(icon(4)->getIconSpr()->isFrameDisplayed(findFrame("shuijing_B.png"))) << "diamonds";
    EXPECT_TRUE(shows(icon(5)->getIconSpr(), "item/item_1005_card.png"));
    // The glow is a tagged child of the picture with a negative z order, which draws it behind the
    // picture it belongs to.
    Node* glow = icon(5)->getIconSpr()->getChildByTag(GameAnimationManager::kLightTag);
    ASSERT_TRUE(glow) << "a star-5 item glows";
    EXPECT_EQ(glow->getZOrder(), -1);
    EXPECT_FALSE(icon(1)->getIconSpr()->getChildByTag(GameAnimationManager::kLightTag))
        << "a star-1 item does not";
}

TEST_F(DaylySignTest, ACardWithoutACardRecordAndAnEmptyAmountKeepTheLayoutsPicture) {
    // The table has to be written before openPage, because addSignEntry reads the reward rules
    // from the loaded table. Neither reward here leads to a picture of its own, so both icons keep
    // the one from the layout.
    writeTable("dayly.xml", R"(<daylys><dayly id="1" iconName="sign" baseTime="1"><Rules>
                               <reward RewardType="4" RewardId="2001" RewardValue="0"/>
                               <reward RewardType="8" RewardValue="5"/>
                               </Rules></dayly></daylys>)");
    openPage(0);
    ASSERT_EQ(signPage()->getIcons().size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(shows(icon(i)->getIconSpr(), "tou.png")) << i;
    EXPECT_FALSE(icon(0)->getNumberLabel()->isVisible()) << "an amount of 0";
}

TEST_F(DaylySignTest, TheSignedDaysAreMarkedAndNoUsesLeftTurnsTheButtonOff) {
    // The button follows the uses, not the signed days: with 1 base use, 3 signed days and 0 uses
    // leave it on, while 0 signed days and 1 use turn it off.
    const struct {
        int signDay, times;
        bool enabled;
    } cases[] = {{3, 0, true}, {0, 1, false}, {7, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signDay);
        // The entry of the previous case would otherwise stay first in the list, and the tap on
        // icon 0 would go to it.
        manager()->m_daylys.clear();
        openPage(c.signDay, c.times);
        ASSERT_EQ(signPage()->getIcons().size(), 7u);
        // The sign count marks a prefix of the icons: with 3 signed days, indexes 0, 1 and 2 are
        // marked and index 3 is not.
        for (size_t i = 0; i < 7; ++i) EXPECT_EQ(marked(icon(i)), static_cast<int>(i) < c.signDay) << i;
        EXPECT_EQ(signPage()->getSignButton()->isEnabled(), c.enabled);
    }
}

TEST_F(DaylySignTest, ASignMarksTheDayAndTurnsTheButtonOffThoughVipAllowsAnother) {
    manager()->m_vip = 1;
    openPage(3);
    // VIP level 1 now allows 1 + 2 = 3 uses, so two are left after this sign. The button has to go
    // off because of the sign itself, not because the uses ran out.
    m_sign->m_vipAdd[0] = 2;
    answerPost("daylyPost-no-balances.xml");
    takeEffects();
    tap(signPage()->getSignButton());
    std::vector<std::string> effects = takeEffects();
    ASSERT_FALSE(effects.empty());
    // Just the first effect is compared, since the tap may set off more than the button's click.
    EXPECT_EQ(effects.front(), "soundeff/soundeff_0001.mp3");
    EXPECT_EQ(postBodies(), std::vector<std::string>{"uid=10001&daylyId=1"});
    // The answer is handled in the next frame; the counters and the mark change there, not at the
    // tap.
    frames(1);
    EXPECT_EQ(m_sign->m_signDay, 4);
    EXPECT_EQ(m_sign->m_times, 1);
    EXPECT_FALSE(signPage()->getSignButton()->isEnabled());
    EXPECT_TRUE(marked(icon(3)));
    EXPECT_FALSE(marked(icon(4)));
    // From scale 2 and opacity 0; the answer's frame was the first of nine.
    Sprite* mark = icon(3)->getFinishMark();
    // The scale runs from 2 to 0.5 in nine equal steps, so after one step it is 2 - 1.5 / 9, about
    // 1.83, and the opacity is 255 / 9, about 28.
    EXPECT_NEAR(mark->getScale(), 2.0f - 1.5f / 9, 1e-4f);
    EXPECT_NEAR(mark->getOpacity(), 255 / 9, 1);
    frames(7);
    // Eight steps done: 2 - 1.5 * 8 / 9 is about 0.67, still short of the end. The ninth step
    // below lands on 0.5 and full opacity.
    EXPECT_GT(mark->getScale(), 0.6f);
    frames(1);
    EXPECT_NEAR(mark->getScale(), 0.5f, 1e-4f);
    EXPECT_EQ(mark->getOpacity(), 255);
    tap(signPage()->getSignButton());
    EXPECT_EQ(postBodies().size(), 1u) << "the button stays off";
}

TEST_F(DaylySignTest, ASecondSignOnTheLastDayMarksNothingMore) {
    // All seven days are signed already and 2 base uses leave the button on, so a further sign can
    // be sent. The count then goes to 8, past the last icon, and must not reach for an eighth one.
    openPage(7, 0, 2);
    answerPost("daylyPost-no-balances.xml");
    tap(signPage()->getSignButton());
    frames(1);
    EXPECT_EQ(m_sign->m_signDay, 8);
    for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(marked(icon(i))) << i;
    EXPECT_FALSE(signPage()->getSignButton()->isEnabled());
}

TEST_F(DaylySignTest, ThePageTakesTheTouchesItsButtonsLeaveAndBackReleasesIt) {
    int presses = 0;
    DaylySign* page = openPage(0);
    ASSERT_TRUE(page);
    // The button lies beneath the page at the same point as the taps. Its press count tells
    // whether a touch was stopped by the page (0) or came through after the page had gone (1).
    ControlButton* under = addCountingButton(480, 300, presses);
    under->setTouchPriority(MainScene::kTouchPriority);
    tapAt(480, 300);
    EXPECT_EQ(presses, 0);
    // Holds a reference across the Back tap, so that the page is still alive when its missing
    // parent is checked.
    RefPtr<DaylySign> kept(page);
    takeEffects();
    tap(page->getBackButton());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0001.mp3"});
    EXPECT_FALSE(m_hub->getDaylyPage());
    EXPECT_FALSE(kept->getParent());
    tapAt(480, 300);
    EXPECT_EQ(presses, 1) << "gone with the page";
}

TEST_F(DaylySignTest, ASignInWithoutRewardsShowsNoIconsAndNeedsNoPlace) {
    // The row has no Rules element, so addSignEntry builds the entry from null rules and the page
    // has no icons.
    writeTable("dayly.xml", R"(<daylys><dayly id="1" iconName="sign" baseTime="1"/></daylys>)");
    // With no reward to store, a bag of 20 different items must not stop the post.
    fillBag(20);
    openPage(0);
    ASSERT_TRUE(signPage());
    EXPECT_TRUE(signPage()->getIcons().empty());
    m_backend->hold(url("daylyPost", kService));
    tap(signPage()->getSignButton());
    EXPECT_EQ(postBodies(), std::vector<std::string>{"uid=10001&daylyId=1"});
}

}  // namespace

namespace {

using DaylySignDrawnTest = DaylySignTest;

// A tolerant match for the mark's colour: strong red, little green and a blue between 91 and 139.
// The ranges leave room for blending at the sampled points.
bool markColour(const Color4B& c) {
    return c.r > 200 && c.g < 80 && c.b > 90 && c.b < 140;
}

// The page's origin is (290, 100); day 1's icon covers (305, 420) to
// (353, 468) with its 32-point mark in the middle, day 2's starts 60 to
// the right.
TEST_F(DaylySignDrawnTest, TheDrawnPageShowsTheMarkOnTheSignedDayOnly) {
    openPage(1);
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "dayly-sign.png";
    ASSERT_TRUE(director->snapshot(file));
    // Drawing is switched on for a single frame, because getLastFrame needs a frame that was
    // really drawn, and is switched off again at the end.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // The icon's middle is (305 + 24, 420 + 24) = (329, 444). Both points lie 13 off it on one
    // diagonal, (316, 431) and (342, 457), inside the mark's half size of 16.
    for (Point at : {Point(316, 431), Point(342, 457)}) {
        Color4B day1 = frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_TRUE(markColour(day1))
            << at.x << "," << at.y << ": " << int(day1.r) << "," << int(day1.g) << "," << int(day1.b);
        // The same spot on day 2's icon, which shows that the colour comes from the mark and not
        // from the icon's own picture.
        Color4B day2 = frame->pixel(static_cast<int>(at.x) + 60, static_cast<int>(at.y));
        EXPECT_FALSE(markColour(day2)) << "day 2 at " << at.x + 60;
    }
    director->setDrawsFrames(false);
}

}  // namespace
