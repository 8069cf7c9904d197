// The VIP page: the record the server answers (never lowered), the rank
// reached, the bar towards the next level, browsing the levels, failures
// and the back key.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/MainScene/HubTest.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Both arrows lie at the same height, so a tap's x alone decides the direction.
constexpr float kLeftX = 250;
constexpr float kRightX = 710;
constexpr float kArrowY = 360;

class ShopVipPageTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // Three different balances, so a label that showed another one's value would fail the
        // check.
        m_role->m_enegy = 45;
        m_role->m_money = 1234;
        m_role->m_diamond = 56;
    }
    // Has to run before showPage(), as the page under test takes its levels from the loaded table.
    void writeVipTable(const std::string& document) {
        std::filesystem::create_directories(GameRes::cachePath(""));
        std::ofstream(GameRes::cachePath("vip.xml")) << document;
        GameRes::loadRes(true);
    }
    // The page shown with this answer to its request, once the answer is in.
    ShopVipPage* showPage(const char* file) {
        // A null file stands for a request that fails in transport. Either outcome is registered
        // before the page is loaded, so it is ready when the request goes out.
        if (file) {
            answer("getVipRecord", file);
        } else {
            fail("getVipRecord");
        }
        m_page = ShopVipPage::Load();
        EXPECT_TRUE(m_page);
        showScreen(m_page);
        frames(1);
        return m_page;
    }

    ShopVipPage* m_page = nullptr;
};

// The thresholds rise from 100 to 500 to 1000, and the later levels leave out some details, so the
// table also covers absent attributes.
constexpr const char* kThreeLevels =
    R"(<vips><vip id="1" unlocknum="100" details1="a1" details2="a2" details3="a3"/>
       <vip id="2" unlocknum="500" details1="b1" details2="b2"/><vip id="3" unlocknum="1000" details1="c1"/></vips>)";

TEST_F(ShopVipPageTest, TheRecordShowsItsRankAndTheBarTowardsTheNextLevel) {
    // The level shown is the next one to reach, and the bar measures the record against its full
    // threshold. A record of 250 has passed 100, so rank 1 is shown with level 2, and 250 of 500
    // gives 50 %, not the share of the way from 100 to 500. Past the last threshold the level
    // stays at 3 and the bar stops at 100 %, though the text still says 15000/1000. In the last
    // two rows the held 250 survives a lower answer and a garbled one.
    const struct {
        const char* file;
        int held, record;
        const char* rank;
        int level;
        float percentage;
        const char* value;
        const char* need;
        const char* details1;
        bool done;
    } cases[] = {
        {"getVipRecord-0.xml", 0, 0, "n_shuzi_0.png", 1, 0, "0/100", "100", "a1", false},
        {"getVipRecord-250.xml", 0, 250, "n_shuzi_1.png", 2, 50, "250/500", "500", "b1", false},
        {"getVipRecord-top.xml", 0, 15000, "n_shuzi_3.png", 3, 100, "15000/1000", "1000", "c1", true},
        {"getVipRecord-50.xml", 250, 250, "n_shuzi_1.png", 2, 50, "250/500", "500", "b1", false},
        {"getVipRecord-garbled.xml", 250, 250, "n_shuzi_1.png", 2, 50, "250/500", "500", "b1", false},
    };
    writeVipTable(kThreeLevels);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The record is static and outlives each page, so every case sets its own starting value
        // rather than inheriting the one before.
        ShopVipPage::setVipRecord(c.held);
        showPage(c.file);
        EXPECT_FALSE(overlayOpen());
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(ShopVipPage::getVipRecord(), c.record);
        EXPECT_TRUE(m_page->getRankSprite()->isFrameDisplayed(findFrame(c.rank)));
        EXPECT_EQ(m_page->getShownLevel(), c.level);
        ASSERT_TRUE(m_page->getBar());
        EXPECT_EQ(m_page->getBar()->getParent(), m_page->getBarFrame());
        EXPECT_FLOAT_EQ(m_page->getBar()->getPercentage(), c.percentage);
        EXPECT_TRUE(m_page->getBarFrame()->isVisible());
        EXPECT_EQ(m_page->getValueLabel()->getString(), c.value);
        EXPECT_EQ(m_page->getLevelLabel()->getString(), "VIP:" + std::to_string(c.level));
        EXPECT_EQ(m_page->getNeedLabel()->getString(), c.need);
        EXPECT_EQ(m_page->getDetails(1)->getString(), c.details1);
        EXPECT_EQ(m_page->getDoneMark()->isVisible(), c.done);
    }
}

TEST_F(ShopVipPageTest, ThePageShowsTheBalancesAndAsksForTheRecord) {
    // Holding the answer back keeps the page in its waiting state, so the overlay and the hidden
    // bar can be checked before release() lets the answer through.
    m_backend->hold(url("getVipRecord"));
    answer("getVipRecord", "getVipRecord-250.xml");
    m_page = ShopVipPage::Load();
    showScreen(m_page);
    EXPECT_EQ(m_page->getTitle()->getString(), "VIP");
    EXPECT_EQ(m_page->getEnergyLabel()->getString(), "45");
    EXPECT_EQ(m_page->getGoldLabel()->getString(), "1234");
    EXPECT_EQ(m_page->getDiamondLabel()->getString(), "56");
    EXPECT_EQ(lastBody("getVipRecord"), "uid=10001");
    EXPECT_TRUE(overlayOpen());
    EXPECT_FALSE(m_page->getBarFrame()->isVisible()) << "until the answer";
    // These three settings make the bar grow from its left edge: the midpoint lies at x 0, and the
    // change rate lets only the width vary.
    EXPECT_EQ(m_page->getBar()->getAnchorPoint(), Point(0, 0));
    EXPECT_EQ(m_page->getBar()->getBarChangeRate(), Point(1, 0));
    EXPECT_EQ(m_page->getBar()->getMidpoint(), Point(0, 0.5f));
    m_backend->release(url("getVipRecord"));
    frames(1);
    EXPECT_FALSE(overlayOpen());
    EXPECT_EQ(ShopVipPage::getVipRecord(), 250);
}

TEST_F(ShopVipPageTest, TheArrowsBrowseLevelsOneToFive) {
    // The first tap goes left from level 1 and the second tap at level 5 goes right. Both leave
    // the level where it is, since browsing stops at the ends and does not wrap around.
    const struct {
        float x;
        int level;
        const char* label;
    } taps[] = {{kLeftX, 1, "VIP:1"},  {kRightX, 2, "VIP:2"}, {kRightX, 3, "VIP:3"}, {kRightX, 4, "VIP:4"},
                {kRightX, 5, "VIP:5"}, {kRightX, 5, "VIP:5"}, {kLeftX, 4, "VIP:4"}};
    // No table is written here, so the levels and their texts come from the data that was already
    // loaded.
    showPage("getVipRecord-0.xml");
    ASSERT_EQ(m_page->getShownLevel(), 1);
    // Drops the sounds made while the page opened, so that each tap below is compared with its own
    // sound alone. A tap at either end still plays it.
    takeEffects();
    for (const auto& t : taps) {
        tapAt(t.x, kArrowY);
        EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0001.mp3"});
        EXPECT_EQ(m_page->getShownLevel(), t.level);
        EXPECT_EQ(m_page->getLevelLabel()->getString(), t.label);
    }
    EXPECT_EQ(m_page->getNeedLabel()->getString(), "5000");
    EXPECT_EQ(m_page->getDetails(3)->getString(), "Shop discount");
    EXPECT_EQ(m_page->getValueLabel()->getString(), "0/100") << "browsing leaves the bar";
}

TEST_F(ShopVipPageTest, ALevelThatNeedsNothingShowsTheBarFull) {
    // The level has no "unlocknum", which counts as 0. The bar must then be full and the level
    // done, without the share being worked out as 0 divided by 0.
    writeVipTable(R"(<vips><vip id="1" details1="free"/></vips>)");
    showPage("getVipRecord-0.xml");
    EXPECT_EQ(m_page->getShownLevel(), 1);
    EXPECT_FLOAT_EQ(m_page->getBar()->getPercentage(), 100);
    EXPECT_EQ(m_page->getValueLabel()->getString(), "0/0");
    EXPECT_TRUE(m_page->getDoneMark()->isVisible());
}

TEST_F(ShopVipPageTest, AFailedAnswerShowsOneBoxAndKeepsRecordAndDisplay) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {{"transport failure", nullptr}, {"not XML", "html.txt"}, {"no root", "empty.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A held record other than 0 makes it visible if a failure were to reset it.
        ShopVipPage::setVipRecord(300);
        showPage(c.file);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"The connection failed. Try again?"});
        EXPECT_FALSE(overlayOpen());
        EXPECT_EQ(ShopVipPage::getVipRecord(), 300);
        // The page stays as it was before any answer: the bar is hidden and level 0 means that no
        // level has been picked yet.
        EXPECT_FALSE(m_page->getBarFrame()->isVisible());
        EXPECT_EQ(m_page->getShownLevel(), 0);
    }
}

TEST_F(ShopVipPageTest, BackOpensTheExitBoxAndCloseReturnsToTheScreenBelow) {
    Scene* below = runningScene();
    answer("getVipRecord", "getVipRecord-0.xml");
    // Pushing keeps the scene below alive, which is what lets the close button return to the same
    // object at the end.
    Director::getInstance()->pushScene(ShopVipPage::scene());
    frames(2);
    ASSERT_NE(runningScene(), below);
    auto* page = dynamic_cast<ShopVipPage*>(runningLayer());
    ASSERT_TRUE(page);
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_EQ(childrenOf<ExitBox>(page).size(), 1u);
    // The exit box is taken away before the next tap, so that the tap meets the page itself. The
    // loop walks the list that childrenOf returned, so removing a box does not disturb it.
    for (ExitBox* box : childrenOf<ExitBox>(page)) box->removeFromParentAndCleanup(true);
    tapAt(910, 600);
    frames(1);
    EXPECT_EQ(runningScene(), below);
}

}  // namespace

namespace {

using ShopVipPageDrawnTest = ShopVipPageTest;

// The bar's frame spans (288, 467) to (672, 493); at 50 % the bar fills
// its left half.
TEST_F(ShopVipPageDrawnTest, TheDrawnBarFillsHalfItsFrameAtFiftyPercent) {
    writeVipTable(kThreeLevels);
    showPage("getVipRecord-250.xml");
    ASSERT_FLOAT_EQ(m_page->getBar()->getPercentage(), 50);
    Director* director = Director::getInstance();
    std::string file = m_launched->writable() + "shop-vip.png";
    ASSERT_TRUE(director->snapshot(file));
    // One frame is stepped with drawing on, so that getLastFrame() has a canvas holding the page
    // as it stands now.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    const Color4B empty{16, 16, 16, 255};
    // The frame is 384 wide from x 288, so 384 lies a quarter of the way along (288 + 96) and 576
    // three quarters (288 + 288). The filled half ends at 480, well away from both. Height 470 is
    // inside the frame's span of 467 to 493.
    Color4B quarter = frame->pixel(384, 470);
    Color4B threeQuarters = frame->pixel(576, 470);
    EXPECT_FALSE(quarter == empty) << "filled at a quarter";
    EXPECT_EQ(threeQuarters, empty) << "empty at three quarters: " << int(threeQuarters.r) << ","
                                    << int(threeQuarters.g) << "," << int(threeQuarters.b);
    // The director is shared by the tests, so the setting would otherwise carry over to the next
    // one.
    director->setDrawsFrames(false);
}

}  // namespace
