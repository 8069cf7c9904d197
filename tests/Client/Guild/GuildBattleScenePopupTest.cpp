// The scene popup: its texts, the attacking guilds and their members, the
// state bar, and the way into the card menu.
#include <gtest/gtest.h>

#include "Client/CardMenu/CardMenuScene.h"
#include "Client/CommonUI/SmallHead.h"
#include "Client/Guild/GBAttend.h"
#include "Client/Guild/GBMemberSingle.h"
#include "Client/Guild/GBStateBar.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleScene.h"
#include "Client/Guild/GuildBattleSceneData.h"
#include "Client/Guild/GuildBattleSingle.h"
#include "GuildBattleTest.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

class GuildBattleScenePopupTest : public GuildBattleTest {
protected:
    // Works only for scenes without waiting crystals, since a tap on the others collects instead
    // of opening the popup. Null means that the map did not open or that there is not exactly one
    // popup.
    GuildBattleScene* openScene(int scene) {
        if (!openMap()) return nullptr;
        tap(map()->getSceneButton(scene));
        std::vector<GuildBattleScene*> popups = childrenOf<GuildBattleScene>(map());
        return popups.size() == 1 ? popups[0] : nullptr;
    }
    // Returns the rows as they stand on screen, the highest first. std::sort keeps no order among
    // rows of equal height, so the result is fixed only while every row has a height of its own.
    template <class Row>
    std::vector<Row*> rowsOf(ScrollView* list) const {
        std::vector<Row*> rows = childrenOf<Row>(list->getContainer());
        std::sort(rows.begin(), rows.end(),
                  [](Row* a, Row* b) { return a->getPositionY() > b->getPositionY(); });
        return rows;
    }
    static std::string ui(const char* key) { return GameRes::resGetUIMessage(key, true); }
};

TEST_F(GuildBattleScenePopupTest, TimeLeftShowsHoursMinutesOrBoth) {
    // A part that is 0 is left out beside the other: a full hour shows no minutes. Under an hour
    // only minutes show, rounded down, so 59 seconds read as 0 minutes. 3660 seconds are 3600 +
    // 60, one of each.
    const struct {
        int seconds;
        std::string text;
    } cases[] = {
        {3600, "1" + ui("ActScene13")},
        {59, "0" + ui("ActScene14")},
        {3660, "1" + ui("ActScene13") + "1" + ui("ActScene14")},
    };
    for (const auto& c : cases) EXPECT_EQ(GuildBattleScene::timeLeftText(c.seconds), c.text) << c.seconds;
}

TEST_F(GuildBattleScenePopupTest, TheAttackersListStrongestVictoryShareAtTheTop) {
    GuildBattleScene* popup = openScene(4);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->getMblScene()->getString(), "Sky Citadel");
    EXPECT_EQ(popup->getLabGName()->getString(), "Ember");
    EXPECT_EQ(popup->getMblBP()->getString(), GuildBattleScene::timeLeftText(3660));
    std::vector<GuildBattleSingle*> rows = rowsOf<GuildBattleSingle>(popup->getGuildList());
    ASSERT_EQ(rows.size(), 3u) << "the owner is no attacker";
    // The victory share sets the order, not the strength left: Saltmarsh stands first with 0
    // battle points, above Tidewatch with 300.
    const struct {
        int id;
        const char* name;
        const char* left;
        const char* share;
    } expected[] = {
        {11, "Saltmarsh", "0", "41"},
        {9, "Tidewatch", "300", "25"},
        {12, "Emberfall", "100", "8"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->getGuildId(), expected[i].id) << i;
        EXPECT_EQ(rows[i]->getLabGName()->getString(), expected[i].name) << i;
        EXPECT_EQ(rows[i]->getLabGBP()->getString(), expected[i].left) << i;
        EXPECT_EQ(rows[i]->getBmlOwner()->getString(), expected[i].share) << "VP x 100 / 120: " << i;
    }
    EXPECT_EQ(popup->getGuildList()->getContentSize().height, 300);
    // The minimum offset is the end of the scroll range that shows the top of the content, so the
    // list opens on its highest row.
    EXPECT_EQ(popup->getGuildList()->getContentOffset(), popup->getGuildList()->minContainerOffset());
}

TEST_F(GuildBattleScenePopupTest, ATotalOfZeroGivesEveryGuildAShareOfZero) {
    GuildBattleScene* popup = openScene(4);
    ASSERT_TRUE(popup);
    // The popup reads the map's own record, so a change there shows after updateSceneData. The
    // guilds keep their victory points; a share of 0 therefore comes from the handling of a zero
    // total, which could not serve as a divisor.
    map()->getState()->m_scenes.at(4)->m_battlePointTotal = 0;
    popup->updateSceneData();
    for (GuildBattleSingle* row : rowsOf<GuildBattleSingle>(popup->getGuildList()))
        EXPECT_EQ(row->getBmlOwner()->getString(), "0") << row->getGuildId();
}

TEST_F(GuildBattleScenePopupTest, ATappedGuildListsItsMembersStrongestAtTheTop) {
    GuildBattleScene* popup = openScene(4);
    ASSERT_TRUE(popup);
    // Index 1 is Tidewatch because the rows are ordered by share, 41, 25 and 8. A change to the
    // shares in the answer would make this tap another guild.
    GuildBattleSingle* tidewatch = rowsOf<GuildBattleSingle>(popup->getGuildList())[1];
    touchOn(tidewatch, 135, 90);
    std::vector<GBMemberSingle*> members = rowsOf<GBMemberSingle>(popup->getMemberList());
    ASSERT_EQ(members.size(), 3u);
    std::vector<std::string> uids;
    for (GBMemberSingle* row : members) uids.push_back(row->getUid());
    EXPECT_EQ(uids, (std::vector<std::string>{"502", "501", "503"}));
    EXPECT_EQ(members[2]->getLabBP()->getString(), "0");
    EXPECT_EQ(members[2]->getHead()->getCardIndex(), -1) << "no cards, an empty head";
    EXPECT_EQ(members[0]->getHead()->getCardIndex(), 21) << "the strongest card's slot";
    EXPECT_EQ(members[1]->getHead()->getCardIndex(), 12);
}

TEST_F(GuildBattleScenePopupTest, TheBarWeighsTheOwnerAgainstAttackersWithStrengthLeft) {
    GuildBattleScene* popup = openScene(4);
    ASSERT_TRUE(popup);
    GBStateBar* bar = popup->getStateBar();
    ASSERT_TRUE(bar);
    // The owner's 900 stands against 300 + 100 + 0 = 400 of the three attackers, about 69.2 % of
    // 1300.
    EXPECT_EQ(bar->getLabBPL()->getString(), "900");
    EXPECT_EQ(bar->getLabBPR()->getString(), "400") << "the guild at 0 adds nothing";
    EXPECT_FLOAT_EQ(bar->getDefenderBar()->getPercentage(), 900 * 100.0f / 1300);
    EXPECT_FLOAT_EQ(bar->getAttackerBar()->getPercentage(), 100 - 900 * 100.0f / 1300);
    // The cursor moves with the share along the bar's 290 units, counted from the middle: 69.23 %
    // is 200.77, less 145 leaves 55.77 to the right of its start. At 50 % the shift is 145 - 145 =
    // 0.
    EXPECT_NEAR(bar->getSpCurser()->getPositionX(),
                900 * 100.0 / 1300 * 290 / 100 + bar->getCurserStartX() - 145, 0.01);

    auto empty = std::make_shared<GuildBattleSceneData>();
    GBStateBar* fresh = GBStateBar::Load();
    ASSERT_TRUE(fresh);
    // This bar is never added to a parent, so the test holds the reference itself while it uses
    // it.
    RefPtr<GBStateBar> keep(fresh);
    fresh->updateSceneState(empty, 0, 0);
    // With 0 on both sides there is no total to divide by, and the bar falls back to an even
    // split, which leaves the cursor at its start.
    EXPECT_FLOAT_EQ(fresh->getDefenderBar()->getPercentage(), 50) << "no strength on either side";
    EXPECT_EQ(fresh->getSpCurser()->getPositionX(), fresh->getCurserStartX());
}

TEST_F(GuildBattleScenePopupTest, AnAbsentSceneLeavesTheListsEmptyAndStillRedrawsTheMap) {
    GuildBattleScene* popup = openScene(1);
    ASSERT_TRUE(popup);
    popup->removeFromParent();
    // A text no redraw would produce. When the double scene's name is back at the end, the map
    // must have been redrawn by the absent scene's popup, although scene 9 has no record in the
    // state.
    map()->getBmlDouble1()->setString("stale");
    GuildBattleScene* absent = GuildBattleScene::Load(9);
    ASSERT_TRUE(absent);
    map()->addChild(absent);
    EXPECT_TRUE(absent->getGuildList()->getContainer()->getChildren().empty());
    EXPECT_EQ(absent->getMblScene()->getString(), "");
    EXPECT_EQ(map()->getBmlDouble1()->getString(), "Sky Citadel x5");
}

TEST_F(GuildBattleScenePopupTest, AttendPushesOneCardMenuOnTheAttendancePage) {
    GuildBattleScene* popup = openScene(4);
    ASSERT_TRUE(popup);
    // Both taps come before a frame has run, so the button can still be reached the second time.
    // Only one menu may be pushed: hub, map and card menu make three scenes.
    tap(popup->getBtnAttend());
    tap(popup->getBtnAttend());
    frames(1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 3u) << "one card menu over the map";
    auto* menu = dynamic_cast<CardMenuScene*>(runningScene()->getChildByTag(CardMenuScene::kTag));
    ASSERT_TRUE(menu);
    auto* page = dynamic_cast<GBAttend*>(menu->getPageNode());
    ASSERT_TRUE(page);
    // Compares the pointers: the page has to work on the very record the map holds, not on a copy
    // with the same values.
    EXPECT_EQ(page->getSceneData(), map()->getState()->m_scenes.at(4));
}

}  // namespace
