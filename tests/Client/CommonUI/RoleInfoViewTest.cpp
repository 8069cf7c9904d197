/*
 * Checks the bar that shows the local role's name, level, experience, energy, money and VIP rank.
 * It fills itself from the role held by ClientLogic when it enters the scene, and after that it
 * changes through notices or a direct updateRoleInfo call. Role data redraws it, while a diamond
 * notice touches one label only. Changing the role's fields alone leaves the bar as it was, which
 * the tests use to tell the two notices apart.
 */
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WidgetTest.h"

using namespace engine;

namespace {

class RoleInfoViewTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        for (const char* picture : {"n_shuzi_0.png", "n_shuzi_2.png", "knighttou.png"}) writePicture(picture);
        m_role = std::make_shared<Role>();
        m_role->m_name = "Ayla";
        m_role->m_level = 1;
        m_role->m_pic = "knight";
        DC()->setOwnRole(m_role);
    }
    void TearDown() override {
        // setVipRecord stores the points statically, so they would carry over into the next test.
        ShopVipPage::reset();
        WidgetTest::TearDown();
    }
    // Adding the bar to the live screen is what makes it fill and start listening, so the role
    // must be ready before this call. EXPECT is used because ASSERT cannot return from a function
    // with a result.
    RoleInfoView* addBar() {
        RoleInfoView* bar = RoleInfoView::Load();
        EXPECT_TRUE(bar);
        m_screen->addChild(bar);
        return bar;
    }
    void roleDataArrived() { DC()->notify(EV_ReceiveRoleData::create()); }

    std::shared_ptr<Role> m_role;
};

TEST_F(RoleInfoViewTest, ExperienceAndEnergyWithTheirBars) {
    // Level 1 needs 120, level 49 52920; level 50 is the last.
    struct Case {
        const char* name;
        int level;
        int exp;
        int energy;
        const char* xpText;
        float xpPercent;
        const char* energyText;
        float energyPercent;
    };
    // The text shows the raw numbers while the bar stops at 100, as with 150/120. At level 50
    // there is no next level, so level 49's 52920 stands on both sides and the role's own 7 is
    // ignored. A requirement of 0 counts as full, which avoids a division by zero.
    const Case cases[] = {
        {"half way", 1, 60, 40, "60/120", 50, "40/100", 40},
        {"more than needed", 1, 150, 120, "150/120", 100, "120/100", 100},
        {"last level", 50, 7, 0, "52920/52920", 100, "0/100", 0},
        {"requirement 0", 7, 5, 100, "5/0", 100, "100/100", 100},
        {"requirement 0, no experience yet", 7, 0, 100, "0/0", 100, "100/100", 100},
    };
    // Level 7 is used by the two zero cases only, so the changed table entry does not disturb the
    // others.
    GameRes::s_levelUpExp[7] = 0;
    RoleInfoView* bar = addBar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_role->m_level = c.level;
        m_role->m_exp = c.exp;
        m_role->m_enegy = c.energy;
        bar->updateRoleInfo(m_role);
        EXPECT_EQ(bar->getLevelLabel()->getString(), std::to_string(c.level));
        EXPECT_EQ(bar->getExperienceLabel()->getString(), c.xpText);
        EXPECT_EQ(bar->getExperienceBar()->getPercentage(), c.xpPercent);
        EXPECT_EQ(bar->getEnergyLabel()->getString(), c.energyText);
        EXPECT_EQ(bar->getEnergyBar()->getPercentage(), c.energyPercent);
    }
}

TEST_F(RoleInfoViewTest, FillsFromTheLocalRoleOnEnteringTheScene) {
    m_role->m_money = 321;
    m_role->m_diamond = 45;
    // The points have to be in place before the bar enters the scene, because it reads them while
    // filling.
    ShopVipPage::setVipRecord(600);
    RoleInfoView* bar = addBar();
    EXPECT_EQ(bar->getNameLabel()->getString(), "Ayla");
    EXPECT_EQ(bar->getGoldLabel()->getString(), "321");
    EXPECT_EQ(bar->getDiamondLabel()->getString(), "45");
    EXPECT_TRUE(bar->getVipRank()->isFrameDisplayed(findFrame("n_shuzi_2.png"))) << "600 points are VIP 2";
    EXPECT_TRUE(bar->getHead()->isFrameDisplayed(findFrame("knighttou.png")));
    EXPECT_TRUE(bar->getVipRank()->isVisible());

    const ProgressTimer* fill = bar->getExperienceBar();
    EXPECT_EQ(fill->getType(), ProgressTimerType::Bar);
    // The midpoint at the left edge and a change rate in x only make the bar grow from left to
    // right at full height.
    EXPECT_EQ(fill->getMidpoint(), Point(0, 0.5f));
    EXPECT_EQ(fill->getBarChangeRate(), Point(1, 0));
}

TEST_F(RoleInfoViewTest, WithoutARoleTheNameWaits) {
    DC()->setOwnRole(nullptr);
    EXPECT_EQ(addBar()->getNameLabel()->getString(), GameRes::resGetUIMessage("RoleInfo1"));
}

TEST_F(RoleInfoViewTest, DiamondNoticeChangesOnlyTheDiamonds) {
    RoleInfoView* bar = addBar();
    // The money changes without a notice, so a full redraw on the diamond notice would give itself
    // away by showing 999.
    m_role->m_money = 999;
    auto notice = EV_UpdateDiamend::create();
    notice->diamond = 5000;
    DC()->notify(notice);
    EXPECT_EQ(bar->getDiamondLabel()->getString(), "5000");
    EXPECT_EQ(bar->getGoldLabel()->getString(), "0") << "the rest is redrawn only on role data";
}

TEST_F(RoleInfoViewTest, EveryBarInTheSceneRefreshesOnRoleData) {
    RoleInfoView* first = addBar();
    RoleInfoView* second = addBar();
    // The RefPtr keeps the third bar alive after its removal, so its label can still be read. It
    // was filled with 0 gold on entering and must stay at that.
    RefPtr<RoleInfoView> gone = addBar();
    m_screen->removeChild(gone.get());
    m_role->m_money = 77;
    roleDataArrived();
    EXPECT_EQ(first->getGoldLabel()->getString(), "77");
    EXPECT_EQ(second->getGoldLabel()->getString(), "77");
    EXPECT_EQ(gone->getGoldLabel()->getString(), "0") << "a bar that left the scene no longer listens";
}

}  // namespace
