// The guild-battle map: the double scenes, the scenes' marks and name
// lines, collecting crystals, the rules and the way into a scene.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/Guild/CrystalStateNode.h"
#include "Client/Guild/GuildBattleData.h"
#include "Client/Guild/GuildBattleInfo.h"
#include "Client/Guild/GuildBattleScene.h"
#include "GuildBattleTest.h"
#include "platform/director/Director.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

using GuildBattleMapTest = GuildBattleTest;

// The map is pushed as a scene of its own, which makes two with the hub below it. The state is
// asked for once and the crystals by the player's id, and both answers have been taken in by the
// time openMap returns.
TEST_F(GuildBattleMapTest, TheCentresButtonPushesTheMapFilledWithTheState) {
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    EXPECT_EQ(guildBody("getGuildBattleState"), "") << "a GET without a body";
    EXPECT_EQ(guildSent("getGuildBattleState"), 1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(runningScene()->getChildByTag(GuildBattle::kTag), shown);
    EXPECT_EQ(guildBody("getCtystalState"), "uid=10001");
    EXPECT_EQ(shown->getState()->m_scenes.size(), 7u);
    EXPECT_EQ(shown->getCrystals().size(), 2u) << "scene 12's node kept, the one of -1 dropped";
    // The rules count as showing only when the node is visible and its notice is not closed.
    // Either a hidden node or a closed notice will do here.
    EXPECT_FALSE(shown->getRules()->isVisible() && !shown->getRules()->isNoticeClosed());
}

TEST_F(GuildBattleMapTest, TheDoubleScenesNameTheirFactorsAndTheMarkerSitsUnderTheScene) {
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    // At hour 21 the current scene scores five-fold and the next one two-fold. At 20 it is the
    // other way round, since the next scene is the one that reaches hour 21. At 9 both are
    // two-fold. Without a double scene, -1, dashes stand in for name and factor.
    const struct {
        int current;
        int next;
        int hour;
        const char* first;
        const char* second;
    } cases[] = {
        {4, 7, 21, "Sky Citadel x5", "NEXT:Sunken Temple x2"},
        {4, 7, 20, "Sky Citadel x2", "NEXT:Sunken Temple x5"},
        {4, 7, 9, "Sky Citadel x2", "NEXT:Sunken Temple x2"},
        {-1, -1, 21, "----------", "NEXT:----------"},
    };
    for (const auto& c : cases) {
        // The cases write into the map's live state and redraw it with updateGuildBattle, so each
        // one starts from what the case before left and has to set all three fields.
        shown->getState()->m_currentDoubleScene = c.current;
        shown->getState()->m_nextDoubleScene = c.next;
        shown->getState()->m_doubleHour = c.hour;
        shown->updateGuildBattle();
        EXPECT_EQ(shown->getBmlDouble1()->getString(), c.first) << c.hour;
        EXPECT_EQ(shown->getBmlDouble2()->getString(), c.second) << c.hour;
        EXPECT_EQ(shown->getMarker()->isVisible(), c.current != -1) << c.hour;
        // Without a current scene the marker is hidden, and its label and place mean nothing.
        if (c.current == -1) continue;
        EXPECT_EQ(shown->getMarkerLabel()->getString(), c.hour == 21 ? "x5" : "x2") << c.hour;
        EXPECT_EQ(shown->getMarker()->getPosition(), shown->getSceneButton(4)->getPosition() - Point(0, 30));
    }
}

TEST_F(GuildBattleMapTest, EachSceneShowsItsStateMarkAndNameLine) {
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->getStateMark(1)->isVisible()) << "no owner, no attackers";
    EXPECT_TRUE(shows(shown->getStateMark(2), GuildBattle::kOwnedFrame));
    EXPECT_TRUE(shows(shown->getStateMark(3), GuildBattle::kDefendingFrame))
        << "the player's guild fights there";
    EXPECT_TRUE(shows(shown->getStateMark(4), GuildBattle::kAttackedFrame));
    // Scenes 5 and 6 have both run out of time, but only 5 is disabled: the button of 6 is also
    // what collects its waiting crystals, so it has to stay tappable.
    const struct {
        int scene;
        const char* name;
        bool enabled;
    } lines[] = {
        {1, "Unclaimed", true},     {2, "Nightjar", true},     {4, "Ember", true},
        {5, "Time is over", false}, {6, "Time is over", true},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(shown->getNameLine(l.scene)->getString(), l.name) << l.scene;
        EXPECT_EQ(shown->getSceneButton(l.scene)->isEnabled(), l.enabled) << l.scene;
    }
    EXPECT_TRUE(shown->getBubble(6)->isVisible()) << "20 crystals wait in scene 6";
    EXPECT_FALSE(shown->getBubble(4)->isVisible());
    // The label gets its text even while it is hidden, so visibility and content are checked
    // apart.
    EXPECT_FALSE(shown->getBpLeft(4)->isVisible());
    EXPECT_EQ(shown->getBpLeft(4)->getString(), "900");

    // The bubble and the button already reflect the crystals, while the name line still has the
    // text of an earlier draw. It takes another updateGuildBattle to replace "Time is over" with
    // the owner's name.
    shown->updateGuildBattle();
    EXPECT_EQ(shown->getNameLine(6)->getString(), "Ironhold") << "with crystals waiting the scene goes on";
}

// Runs the same tap twice, first with a failing request and then with an answered one. What the
// player sees is the same both times: the count drops to 0, the bubble goes and "+7" floats up.
// Only the role's crystals differ, staying at 3 after the failure and reaching 3 + 7 = 10 after
// the answer.
TEST_F(GuildBattleMapTest, CollectingFloatsTheCountAndCreditsItOnceTheServerTookIt) {
    guildAnswer("getCtystalState", "getCtystalState-four.xml");
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    std::shared_ptr<Role> role = logic()->getLocalRole();
    role->m_crystal = 3;
    const struct {
        const char* name;
        bool fails;
        int crystals;
    } cases[] = {{"a failed collection", true, 3}, {"an answered one", false, 10}};
    for (const auto& c : cases) {
        if (c.fails) {
            guildFail("getCtystal");
        } else {
            guildAnswer("getCtystal", "getCtystal.xml");
        }
        // Every pass needs its own refill, because the tap empties the scene at once and a failed
        // request does not put the crystals back.
        shown->getCrystals().at(4)->m_crystal = 7;
        shown->getBubble(4)->setVisible(true);
        // Counted before the tap, so that one child more is the floating group and the same number
        // later means it has gone.
        size_t children = shown->getChildrenCount();
        // Throws away the sounds recorded so far; the check below then sees only those of this
        // tap.
        takeEffects();
        tap(shown->getSceneButton(4));
        EXPECT_EQ(guildBody("getCtystal"), "uid=10001&scene=4") << c.name;
        EXPECT_EQ(shown->getCrystals().at(4)->m_crystal, 0) << c.name;
        EXPECT_FALSE(shown->getBubble(4)->isVisible()) << c.name;
        EXPECT_TRUE(shown->getSceneButton(4)->isEnabled()) << "time is left: " << c.name;
        EXPECT_EQ(takeEffects(),
                  (std::vector<std::string>{"soundeff/soundeff_0001.mp3", "soundeff/soundeff_0009.mp3"}));
        ASSERT_EQ(shown->getChildrenCount(), children + 1) << c.name;
        // Held: the group removes itself when its rise ends.
        RefPtr<Node> group(shown->getChildren().back());
        Point start = group->getPosition();
        EXPECT_EQ(start, shown->getBubble(4)->getPosition());
        auto labels = childrenOf<LabelBMFont>(group.get());
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->getString(), "+7");
        EXPECT_EQ(role->m_crystal, 3) << "not before the answer: " << c.name;
        // Thirty frames cover both the server's answer and the first part of the rise, 50 units.
        // Another 18 bring it to 80, and the one after that removes the group.
        frames(30);
        EXPECT_EQ(role->m_crystal, c.crystals) << c.name;
        EXPECT_EQ(group->getPosition(), start + Point(0, 50)) << c.name;
        frames(18);
        EXPECT_EQ(group->getPosition(), start + Point(0, 80)) << c.name;
        frames(1);
        EXPECT_EQ(shown->getChildrenCount(), children) << "gone: " << c.name;
    }
    tap(shown->getSceneButton(4));
    EXPECT_EQ(childrenOf<GuildBattleScene>(shown).size(), 1u) << "nothing left to collect: the scene opens";
    EXPECT_EQ(childrenOf<GuildBattleScene>(shown)[0]->getPosition(), Point(480, 320));
}

TEST_F(GuildBattleMapTest, TheRulesComeFromTheNoticeAnswer) {
    answer("GetGBNotice", "GetOperationNotice.xml");
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->getRules()->isNoticeClosed());
    // The overlay opens at once, but the notice counts as closed until its answer has arrived,
    // which takes a frame. That is why the two are checked on either side of frames(1).
    shown->onHelp(nullptr);
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_FALSE(shown->getRules()->isNoticeClosed());
    EXPECT_EQ(shown->getRules()->getTheme()->getString(), "Rules");
}

// A garbled answer must not keep the map from opening. The -1 is the default of a state that was
// never loaded; a state that did parse but lacks the attribute would read 0.
TEST_F(GuildBattleMapTest, AStateThatDoesNotParseStillPushesAnEmptyMap) {
    guildAnswer("getGuildBattleState", "getGuildBattleState-garbled.xml");
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->getState()->m_scenes.empty());
    EXPECT_EQ(shown->getState()->m_currentDoubleScene, -1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(GuildBattleMapTest, TheInformationButtonOpensThePopupOverTheMap) {
    GuildBattle* shown = openMap();
    ASSERT_TRUE(shown);
    shown->onGuildBattleInfo(nullptr);
    ASSERT_EQ(childrenOf<GuildBattleInfo>(shown).size(), 1u);
    EXPECT_EQ(guildBody("getGuildBattleEvent"), "uid=10001&guildId=7");
    EXPECT_EQ(guildSent("getGuildBattleBoard"), 1);
    // Closing takes the map's scene off the stack, which shows once a frame has run; only the hub
    // is left.
    shown->onClose(nullptr);
    frames(1);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

}  // namespace
