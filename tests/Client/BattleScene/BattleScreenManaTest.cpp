/*
 * Checks how the battle screen shows mana and effects: numbers and particles flying from cleared
 * stones, the bars and skill buttons, the effect icons and two tutorial steps. Notices about
 * cleared groups are stored in order of arrival, and each later run for a group takes the oldest
 * one and shows it. Mana changes reach the bars at once without the queue, while effect changes
 * are given time to settle before they are checked. Colours are single-bit codes that also serve
 * as keys to a hero's mana.
 */
#include <gtest/gtest.h>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/MpBar.h"
#include "Client/BattleScene/SkillButton.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/Events/Events.h"
#include "Support/BattleScreenFixture.h"
#include "platform/nodes/ParticleSystem.h"
#include "platform/text/LabelAtlas.h"

using namespace engine;

namespace {

constexpr int kRed = 0x1;
constexpr int kWhite = 0x1000000;
// Has no counter on the bar: its icon position lies far off the screen, and its groups show
// neither number nor particles.
constexpr int kGray = 0x10000;

class BattleScreenManaTest : public BattleScreenFixture {
protected:
    // Stores a notice and shows nothing yet; the flight starts when runEliminate is called for the
    // group.
    void eliminated(int colour, int mana, int stones) {
        auto notice = EV_Eliminate::create();
        notice->roleId = kHeroId;
        notice->colour = colour;
        notice->mana = mana;
        notice->count = stones;
        deliver(notice);
    }
    // Looks at the screen's direct children and keeps their order, so of two numbers the newer one
    // comes last.
    template <class T>
    std::vector<T*> shown() const {
        std::vector<T*> found;
        for (Node* child : m_screen->getChildren()) {
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
        return found;
    }
    int extraMoveTexts() const {
        int count = 0;
        // Adds a bool, so each sprite showing the extra-move picture counts as 1.
        for (Sprite* sprite : shown<Sprite>())
            count += sprite->isFrameDisplayed(findFrame("n_lianxvxingdongzi.png"));
        return count;
    }
    // The stacks mean different things in the two directions: when adding, the number applied;
    // when removing, the number left. Going from 3 with a removal of 1 leaves 1, and a removal of
    // 0 takes the effect away.
    void effect(int effectId, int stacks, bool add) {
        if (add) {
            auto added = NTF_AddEffect::create();
            added->targetId = kHeroId;
            added->effectId = effectId;
            added->stacks = stacks;
            deliver(added);
        } else {
            auto removed = NTF_RemoveEffect::create();
            removed->creatureId = kHeroId;
            removed->effectId = effectId;
            removed->stacks = stacks;
            deliver(removed);
        }
        settle();
    }
    // Counts the visible icons of side 0, the player's own hero.
    int shownBuffs() const {
        int count = 0;
        for (int i = 0; i < BattleScene::kHeroBuffs; ++i) count += m_screen->getHeroBuff(0, i)->isVisible();
        return count;
    }
};

TEST_F(BattleScreenManaTest, EachGroupFliesItsOwnManaInArrivalOrder) {
    makeBattle();
    openScreen();
    // White comes first with 3 mana, then red with 5, so the numbers must appear as 3 and then 5,
    // whichever cell the groups are run for.
    eliminated(kWhite, 3, 3);
    eliminated(kRed, 5, 4);
    ASSERT_EQ(m_screen->getEliminates().size(), 2u);
    const Point cell = CBejeweledBoardC::getPoint(1, 1);

    m_screen->runEliminate(cell);
    std::vector<LabelAtlas*> numbers = shown<LabelAtlas>();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->getString(), "3");
    EXPECT_EQ(numbers[0]->getPosition(), m_screen->getBoard()->convertToWorldSpace(cell));
    EXPECT_EQ(extraMoveTexts(), 0) << "three stones give no extra move";
    std::vector<ParticleSystem*> flights = shown<ParticleSystem>();
    ASSERT_EQ(flights.size(), 1u);
    // Holds a reference of its own, because the screen removes the particles once they have faded
    // and the test still asks for their parent after that.
    RefPtr<ParticleSystem> white(flights[0]);

    m_screen->runEliminate(cell);
    numbers = shown<LabelAtlas>();
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_EQ(numbers[1]->getString(), "5");
    EXPECT_EQ(extraMoveTexts(), 1) << "four stones give an extra move";
    EXPECT_TRUE(m_screen->getEliminates().empty());

    // After half a second the particles have reached the counter; by 0.9 seconds both they and the
    // numbers are gone.
    seconds(0.5f);
    const Point counter = m_screen->getMpBar(0)->getManaIconPosition(kWhite);
    EXPECT_NEAR(white->getPositionX(), counter.x, 1) << "to the acting hero's white counter";
    EXPECT_NEAR(white->getPositionY(), counter.y, 1);
    seconds(0.4f);
    EXPECT_FALSE(white->getParent()) << "gone once faded";
    EXPECT_TRUE(shown<LabelAtlas>().empty());
}

TEST_F(BattleScreenManaTest, AGrayGroupShowsNothingAndTakesItsNotice) {
    makeBattle();
    openScreen();
    eliminated(kGray, 0, 3);
    m_screen->runEliminate(CBejeweledBoardC::getPoint(0, 0));
    // The gray group must use up its notice although it shows nothing, or the next group would fly
    // with the wrong one.
    EXPECT_TRUE(m_screen->getEliminates().empty());
    EXPECT_TRUE(shown<ParticleSystem>().empty());
    EXPECT_TRUE(shown<LabelAtlas>().empty());
    m_screen->runEliminate(CBejeweledBoardC::getPoint(0, 0));
    EXPECT_TRUE(shown<LabelAtlas>().empty()) << "a group without a notice shows nothing";
}

TEST_F(BattleScreenManaTest, ManaFliesToTheActingSidesOwnBar) {
    struct Case {
        int mySide;
        int actingSide;
        int bar;
    };
    // Bar 0 belongs to the player's side, whichever team that is. A player on team 2 sees team 2's
    // mana fly to bar 0 and team 1's to bar 1.
    for (const Case& c : {Case{1, 1, 0}, Case{1, 2, 1}, Case{2, 2, 0}, Case{2, 1, 1}}) {
        SCOPED_TRACE("player on team " + std::to_string(c.mySide) + ", team " + std::to_string(c.actingSide) +
                     " acting");
        makeBattle(c.mySide);
        openScreen();
        battle()->m_currentSide = c.actingSide;
        EXPECT_EQ(m_screen->getManaIconPosition(kRed), m_screen->getMpBar(c.bar)->getManaIconPosition(kRed));
        EXPECT_LT(m_screen->getManaIconPosition(kGray).x, -1000);
    }
}

TEST_F(BattleScreenManaTest, ManaNoticesMoveTheBarAndTheButtonsAtOnce) {
    makeBattle();
    openScreen();
    auto mana = EV_ManaChange::create();
    mana->roleId = kHeroId;
    mana->mana[kWhite] = 4;
    mana->mana[kRed] = 1;
    deliver(mana);
    EXPECT_EQ(hero()->m_mana[kWhite], 4);
    EXPECT_EQ(m_screen->getMpBar(0)->getCounter(kWhite)->getString(), "4");
    EXPECT_EQ(m_screen->getMpBar(1)->getCounter(kWhite)->getString(), "0");
    int ready = 0;
    for (int i = 0; i < BattleScene::kSkillButtons; ++i) {
        SkillButton* button = m_screen->getSkillButton(0, i);
        // Buttons without a skill are left out. White 4 covers the costs of 3 and 4, while red 1
        // falls short of 3, so two are ready.
        if (button->getSkill()) ready += button->isReady();
    }
    EXPECT_EQ(ready, 2) << "101 (white 3) and 102 (white 4), not 201 (red 3)";
    EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "nothing is queued";
}

TEST_F(BattleScreenManaTest, EffectStacksKeepTheirIconUntilTheLastGoes) {
    makeBattle();
    openScreen();
    const int poison = 8;
    effect(poison, 3, true);
    EXPECT_EQ(hero()->findEffect(poison)->m_stacks, 3);
    BuffView* icon = m_screen->getHeroBuff(0, 0);
    EXPECT_TRUE(icon->isVisible());
    EXPECT_TRUE(icon->getStackLabel()->isVisible());
    EXPECT_EQ(icon->getStackLabel()->getString(), "3");
    effect(poison, 1, false);
    EXPECT_TRUE(icon->isVisible()) << "one stack left";
    EXPECT_EQ(hero()->findEffect(poison)->m_stacks, 1);
    effect(poison, 0, false);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_FALSE(hero()->findEffect(poison));
}

TEST_F(BattleScreenManaTest, AHeroShowsSixEffectsAtMost) {
    makeBattle();
    openScreen();
    // Each effect settles before the next is added, so the icons fill one after another.
    for (int id : {2, 5, 7, 8, 9, 10}) effect(id, 1, true);
    EXPECT_EQ(shownBuffs(), 6);
    effect(11, 1, true);
    EXPECT_EQ(shownBuffs(), 6) << "the seventh is not shown";
    EXPECT_TRUE(hero()->findEffect(11)) << "though the hero holds it";
    // An eighth effect, to show that the limit also holds beyond the first one that did not fit.
    effect(4, 1, true);
    EXPECT_EQ(shownBuffs(), 6);
}

TEST_F(BattleScreenManaTest, TheTutorialWaitsForTheManaOfTheClassSkill) {
    struct Case {
        const char* name;
        int step;
        int type;
        int red;
        int next;
    };
    // The step moves from 29 to 30 when all three conditions meet: step 29, type 2 and at least 3
    // red. Each of the other cases breaks one of them.
    const Case cases[] = {
        {"class 2 reaches skill 201's red", 29, 2, 3, 30},
        {"short of it", 29, 2, 2, 29},
        {"class 1 holds no 201's red skill", 29, 1, 3, 29},
        {"another step", 31, 2, 3, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The step is static and the first case moves it on, so each pass sets its own.
        Tutorial::setTutorialStep(c.step, true);
        makeBattle();
        openScreen();
        // Set after the screen is open, so the class is read when the mana notice arrives.
        hero()->m_type = c.type;
        auto mana = EV_ManaChange::create();
        mana->roleId = kHeroId;
        mana->mana[kRed] = c.red;
        deliver(mana);
        EXPECT_EQ(Tutorial::getTutorialStep(), c.next);
    }
}

TEST_F(BattleScreenManaTest, TheTutorialsSecondHintShowsTheColoursGem) {
    makeBattle();
    openScreen();
    Sprite* hint = m_screen->getTutorialHint(1);
    // The order matters to the last check: purple comes last, so it is the picture that must still
    // be there after gray. The code called white here shows the yellow gem.
    for (auto [colour, picture] :
         {std::pair{0x1, "red.png"}, std::pair{0x100, "blue.png"}, std::pair{0x1000, "green.png"},
          std::pair{0x1000000, "yellow.png"}, std::pair{0x10000000, "purple.png"}}) {
        m_screen->setTutorialHint2(colour);
        EXPECT_TRUE(hint->isFrameDisplayed(findFrame(picture))) << picture;
    }
    m_screen->setTutorialHint2(kGray);
    EXPECT_TRUE(hint->isFrameDisplayed(findFrame("purple.png"))) << "another colour changes nothing";
}

}  // namespace
