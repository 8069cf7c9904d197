/*
 * Checks how SelectControl turns a touch into a choice, a lock, a cancel or a details popup. Five
 * widgets at fixed places are registered with one control, and each tap goes directly to its
 * onTouchBegan. Results are read from three sides: the return value, the widget host's recorded
 * calls, and m_requests, which holds what actually reached the embedded server. The control keeps
 * plain pointers to the widgets, so it is cleared before the screen goes.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/SelectControl.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/ClientLogic.h"
#include "Model/Events/Events.h"
#include "WidgetFixture.h"
#include "platform/layout/LayoutReader.h"
#include "platform/touch/Touch.h"

using namespace engine;

namespace {

// Our hero (1) and creature (3) on side 1, the enemy's (2, 4) on side 2,
// an empty slot 1 of ours and one skill button, at known places:
//   our creature (200, 300), enemy creature (700, 300), enemy hero (700, 520),
//   our empty slot (200, 100), skill button (100, 560).
class TargetSelectionTest : public LaunchedWidgetTest {
protected:
    TargetSelectionTest() {
        m_ourCreature = addCard(Point(200, 300));
        m_ourCreature->initCreature(creature(3, 1), &m_host, false);
        m_enemyCreature = addCard(Point(700, 300));
        m_enemyCreature->initCreature(creature(4, 2), &m_host, true);
        m_enemyHero = addCard(Point(700, 520));
        m_enemyHero->initCreature(m_enemy, &m_host, true);
        m_emptySlot = addCard(Point(200, 100));
        m_emptySlot->clearCreature();
        m_emptySlot->bindSelection(1, 1);

        m_button = readSkillButton();
        m_button->setPosition(Point(100, 560));
        m_screen->addChild(m_button);
        auto skill = std::make_shared<Skill>();
        skill->m_id = 102;
        skill->m_pic = "skill/skill_102";
        m_button->initSkill(skill, 1, 0, &m_host);

        for (ActiveSelection* widget : std::initializer_list<ActiveSelection*>{
                 m_ourCreature, m_enemyCreature, m_enemyHero, m_emptySlot, m_button})
            m_control.addSelection(widget);
        // Setting up the widgets may already call the host. Clearing here lets the tests compare
        // exact counts of their own calls.
        m_host.m_calls.clear();
    }

    // This runs before the base destructor removes the screen, so the control has let go of the
    // widgets by the time they leave the scene.
    ~TargetSelectionTest() override { m_control.clearUp(); }

    CreatureCard* addCard(const Point& position) {
        CreatureCard* card = CreatureCard::Load();
        card->setPosition(position);
        m_screen->addChild(card);
        return card;
    }

    std::shared_ptr<Creature> creature(int objectId, int side) { return makeCreature(objectId, side); }

    // Only the start of a touch is sent, without the dispatcher. The result tells whether the
    // control claims the touch.
    bool tap(float x, float y) {
        Touch touch(0, Point(x, y));
        return m_control.onTouchBegan(&touch);
    }

    CreatureCard* m_ourCreature = nullptr;
    CreatureCard* m_enemyCreature = nullptr;
    CreatureCard* m_enemyHero = nullptr;
    CreatureCard* m_emptySlot = nullptr;
    SkillButton* m_button = nullptr;
    SelectControl m_control;
};

}  // namespace

TEST_F(TargetSelectionTest, TapsDuringATargetSelection) {
    struct Case {
        const char* name;
        int typeMask, sideMask;
        Point tap;
        bool taken;
        // The request the server receives, if any.
        const char* sent;
    };
    // Masks are sums of bits: types 1 creature, 2 hero, 32 gem, 64 empty slot; sides 1 and 2, with
    // 3 for both. The expected line holds role, type, mode, target and side, so "1 1 5 4 2" is
    // role 1 choosing creature 4 on side 2 in mode 5. The type sent is the matched bit, not the
    // mask: the hero asked for with mask 3 is reported as 2. The corner taps lie 59 and 79 from
    // the card's centre, the outside one 61.
    const Case cases[] = {
        {"own creature while enemies are asked for", 1, 2, {200, 300}, false, nullptr},
        {"enemy creature", 1, 2, {700, 300}, true, "REQ_SelectTargetOk 1 1 5 4 2"},
        {"enemy creature at its corner", 1, 2, {759, 379}, true, "REQ_SelectTargetOk 1 1 5 4 2"},
        {"just outside the enemy creature", 1, 2, {761, 300}, false, nullptr},
        {"enemy hero for a creature or hero", 3, 2, {700, 520}, true, "REQ_SelectTargetOk 1 2 5 2 2"},
        {"own creature for either side", 1, 3, {200, 300}, true, "REQ_SelectTargetOk 1 1 5 3 1"},
        {"empty slot for a summon", 64, 1, {200, 100}, true, "REQ_SelectTargetOk 1 64 5 1 1"},
        {"gem target passes through", 32, 3, {480, 320}, true, nullptr},
        {"empty board area for a creature", 1, 3, {480, 320}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_requests.clear();
        m_control.setSelectControl(c.typeMask, c.sideMask, 5);
        EXPECT_EQ(tap(c.tap.x, c.tap.y), c.taken);
        // A sent choice must also end the selection. Without one only the silence is checked,
        // because the gem case claims the touch and yet sends nothing from here.
        if (c.sent) {
            EXPECT_EQ(m_requests, std::vector<std::string>{c.sent});
            EXPECT_FALSE(m_control.isSelecting());
        } else {
            EXPECT_TRUE(m_requests.empty());
        }
        // Leaves no selection behind for the next case, as several of them end with one still
        // open.
        m_control.reset();
    }
}

TEST_F(TargetSelectionTest, SelectionOffersTheMatchingWidgets) {
    m_control.setSelectControl(1, 2, 5);
    EXPECT_TRUE(m_enemyCreature->getAimRing()->isVisible());
    EXPECT_FALSE(m_ourCreature->getAimRing()->isVisible());
    m_control.setSelectControl(3, 2, 5);
    // The first mask, 1, leaves heroes out, so the single call comes from the second selection
    // with mask 3.
    EXPECT_EQ(m_host.count("roleActiveLock 2"), 1);
    m_control.reset();
    EXPECT_FALSE(m_enemyCreature->getAimRing()->isVisible());
    EXPECT_EQ(m_host.count("roleHideLock 2"), 2);
    // The arguments are type mask, side mask and id. Id 4 exists on side 2 only, which is why the
    // last lookup, on side 1, finds nothing.
    EXPECT_EQ(m_control.findSelection(3, 2, 4), m_enemyCreature);
    EXPECT_EQ(m_control.findSelection(3, 2, 2), m_enemyHero);
    EXPECT_EQ(m_control.findSelection(8, 1, 0), m_button);
    EXPECT_EQ(m_control.findSelection(1, 1, 4), nullptr);
}

TEST_F(TargetSelectionTest, UnselectableWidgetIsNeverChosen) {
    m_enemyCreature->setSelectable(false);
    m_control.setSelectControl(1, 2, 5);
    EXPECT_FALSE(tap(700, 300));
    EXPECT_TRUE(m_requests.empty());
    // The refused tap leaves the selection open, so another target can still be chosen.
    EXPECT_TRUE(m_control.isSelecting());
}

TEST_F(TargetSelectionTest, TouchingTheLockedButtonAgainCancelsTheSkill) {
    EXPECT_TRUE(tap(100, 560));
    EXPECT_EQ(m_host.count("preUseSkill 102"), 1);
    EXPECT_EQ(m_control.getLocked(), m_button);
    EXPECT_TRUE(m_button->getLight()->isVisible());
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_102_l.png"));

    m_control.setSelectControl(1, 2, 5);
    // The same point as the first tap, but the button is now locked and a selection is running, so
    // the touch cancels instead of locking. The request names role 1 and skill 102.
    EXPECT_TRUE(tap(100, 560));
    EXPECT_EQ(m_requests, std::vector<std::string>{"REQ_CancleSkill 1 102"});
    EXPECT_EQ(m_control.getLocked(), nullptr);
    EXPECT_FALSE(m_control.isSelecting());
    EXPECT_FALSE(m_button->getLight()->isVisible());
    EXPECT_TRUE(showsPicture(m_button->getSkillIcon(), "skill/skill_102_an.png"));
}

TEST_F(TargetSelectionTest, OutsideASelectionOwnWidgetsLockOrShowDetails) {
    CardInfo* popup = CardInfo::create();
    m_host.m_cardInfo = popup;
    EXPECT_TRUE(tap(200, 300));
    EXPECT_EQ(popup->getCard(), m_ourCreature);
    // Showing a card's details does not lock it, unlike a tap on the skill button.
    EXPECT_EQ(m_control.getLocked(), nullptr);
    EXPECT_TRUE(tap(700, 300));
    EXPECT_EQ(popup->getCard(), m_enemyCreature);

    // On the enemy's turn our own button only shows its description.
    m_battle->m_currentSide = 2;
    EXPECT_TRUE(tap(100, 560));
    EXPECT_EQ(m_host.count("viewSkill 102 1"), 1);
    EXPECT_EQ(m_host.count("preUseSkill 102"), 0);
    EXPECT_EQ(m_control.getLocked(), nullptr);
    // Outside a selection even an empty place is claimed, whereas a running creature selection
    // lets the same point through.
    EXPECT_TRUE(tap(480, 320));
    EXPECT_TRUE(m_requests.empty());
}

TEST_F(TargetSelectionTest, NoTouchWithoutABattleRole) {
    // A gem selection claims any point tried here while the role is found, so the refusals below
    // come from the missing role and not from a missed widget.
    m_control.setSelectControl(32, 3, 5);
    // With a pid other than the local player's, the battle has no role for this client.
    m_hero->m_pid = -7;
    EXPECT_FALSE(tap(480, 320));
    DC()->setBattle(nullptr);
    EXPECT_FALSE(tap(480, 320));
}

TEST_F(TargetSelectionTest, ResetEndsTheLockAndClearUpForgetsTheWidgets) {
    tap(100, 560);
    m_control.reset();
    EXPECT_EQ(m_control.getLocked(), nullptr);
    EXPECT_FALSE(m_button->getLight()->isVisible());
    // Unlike a second tap on the locked button, reset drops the lock without telling the server.
    EXPECT_TRUE(m_requests.empty());
    m_control.addSelection(nullptr);
    // The null was ignored: the count is still the five widgets added by the constructor.
    EXPECT_EQ(m_control.getSelections().size(), 5u);
    m_control.clearUp();
    EXPECT_TRUE(m_control.getSelections().empty());
    // A selection can still be started after clearUp, but there is no widget left for the tap to
    // hit.
    m_control.setSelectControl(1, 2, 5);
    EXPECT_FALSE(tap(700, 300));
    EXPECT_TRUE(m_requests.empty());
}
