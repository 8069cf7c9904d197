/*
 * Feeds hand-made events to an open battle screen and checks what hits, heals, summons, steals and
 * deaths leave in the battle data and on the screen. The helpers fill in an event and pass it to
 * the fixture's deliver. Some checks read the screen straight after that, while queued records or
 * damage texts still wait; others first let time run through settle, frames or seconds. Where the
 * time step stands between event and check is therefore part of what is tested, and moving it
 * changes the meaning of the check.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/CommonUI/Tutorial.h"
#include "Model/Events/Events.h"
#include "Support/BattleScreenFixture.h"
#include "platform/layout/AnimationManager.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/text/LabelAtlas.h"

using namespace engine;

namespace {

class BattleScreenAttackTest : public BattleScreenFixture {
protected:
    void SetUp() override {
        makeBattle();
        openScreen();
    }
    // The event carries the hit points left as well as the damage, and nothing here subtracts one
    // from the other, so callers pass a matching pair such as 25 and 575 for a hero at 600. It
    // does not settle, which lets callers look at the queued record first.
    void attack(int attacker, int target, int damage, int hpAfter, int shield = 0) {
        auto hit = EV_Attack::create();
        hit->attackerId = attacker;
        hit->targetId = target;
        hit->damage = damage;
        hit->targetHp = hpAfter;
        hit->shieldLeft = shield;
        deliver(hit);
    }
    // Settles after delivery, unlike attack, so the mark can be read as soon as this returns.
    void steal(const char* value) {
        auto change = EV_PropertyChange::create();
        change->objId = kHeroId;
        change->name = "m_skillSteal";
        change->value = value;
        deliver(change);
        settle();
    }
};

TEST_F(BattleScreenAttackTest, FiveHitsOnAHeroFloatUpAThirdOfASecondApart) {
    for (int hit = 1; hit <= 5; ++hit) m_screen->roleBeAttack(hero(), hit * 10, 0, "");
    ASSERT_EQ(m_screen->getDamageTexts(0).size(), 5u);
    std::vector<int> shownAt;
    // A text leaves the queue when it is shown, so a shrinking queue marks the frame. Two texts
    // leaving in one frame would add a single entry, and the count of five would not be reached.
    // The limit of 200 frames ends the loop if the queue stalls.
    for (int frame = 0; frame < 200 && shownAt.size() < 5; ++frame) {
        size_t before = m_screen->getDamageTexts(0).size();
        frames(1);
        if (m_screen->getDamageTexts(0).size() < before) shownAt.push_back(frame);
    }
    ASSERT_EQ(shownAt.size(), 5u);
    for (size_t i = 1; i < shownAt.size(); ++i) {
        // Time moves in whole frames, so the gap may differ by one: texts shown at frames 3, 21
        // and 40 give 18 and 19, and both pass.
        int gap = shownAt[i] - shownAt[i - 1];
        EXPECT_TRUE(gap == 18 || gap == 19) << "gap " << i << ": " << gap << " frames";
    }
    EXPECT_TRUE(m_screen->getDamageTexts(1).empty()) << "the right hero has its own queue";
}

TEST_F(BattleScreenAttackTest, HealsShowAPlusInGreenHitsAMinusInRed) {
    struct Case {
        int damage;
        const char* text;
        const char* font;
        bool hitTimeline;
    };
    // Zero is written and coloured like a hit but must not start the hit timeline. INT_MIN is the
    // edge of the heals: its positive value, 2147483648, does not fit an int, so the text has to
    // be made in a wider type.
    const Case cases[] = {
        {-30, "+30", "font/number_g.png", false},
        {0, "-0", "font/number_r.png", false},
        {12, "-12", "font/number_r.png", true},
        {INT_MIN, "+2147483648", "font/number_g.png", false},
    };
    AnimationManager* timelines = m_screen->getRoleHead(0)->getAnimationManager();
    ASSERT_TRUE(timelines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The waits let the previous case's text and timeline run out. Without them the timeline
        // started by 12 could still be running when the INT_MIN case expects none.
        settle();
        seconds(1);
        m_screen->roleBeAttack(hero(), c.damage, 0, "");
        ASSERT_FALSE(m_screen->getDamageTexts(0).empty());
        EXPECT_EQ(m_screen->getDamageTexts(0).back().text, c.text);
        EXPECT_EQ(m_screen->getDamageTexts(0).back().font, c.font);
        EXPECT_EQ(timelines->getRunningSequenceName() == "beAttack", c.hitTimeline);
    }
}

TEST_F(BattleScreenAttackTest, AnAttackSetsTheTargetsHitPointsAndPlaysOnTheCards) {
    summon(kHeroId, 0, 5, "Ally");
    summon(kEnemyId, 0, 6, "Foe");
    attack(6, 5, 30, 70, 4);
    std::shared_ptr<Creature> target = battle()->findCreature(5, false);
    // Read before settle: the battle's data already holds the new values while the card has yet to
    // play the attack.
    EXPECT_EQ(target->m_hp, 70);
    EXPECT_EQ(target->m_addHp, 4) << "the shield left";
    EXPECT_FALSE(m_screen->getBoard()->getNventCache().empty()) << "the attacker's card plays it";
    settle();
    // The expected text comes from getHp() and not from the 70 in the event, so the card is held
    // to the creature's own reading of its hit points.
    EXPECT_EQ(m_screen->getCreatureCard(0, 0)->getHpLabel()->getString(), std::to_string(target->getHp()));

    attack(kEnemyId, kHeroId, 25, 575);
    settle();
    seconds(1);
    EXPECT_EQ(m_screen->getHpLabel(0)->getString(), "575/600");
    EXPECT_NEAR(m_screen->getHeroHpBar(0)->getMainBar()->getPercentage(), 575.0f / 600 * 100, 0.01f);
    EXPECT_EQ(Tutorial::getTutorialStep(), 91);
}

TEST_F(BattleScreenAttackTest, ACreatureThatDiedInTheMoveStillAttacks) {
    summon(kEnemyId, 0, 6, "Foe");
    auto death = EV_CreatureDie::create();
    death->creatureId = 6;
    deliver(death);
    // Sent without a settle after the death, so the attack arrives within the same move. The dead
    // creature's card must still be found for it.
    attack(6, kHeroId, 10, 590);
    EXPECT_FALSE(m_screen->getBoard()->getNventCache().empty()) << "its card still plays the attack";
    settle();
    seconds(1);
    EXPECT_EQ(m_screen->getHpLabel(0)->getString(), "590/600");
}

TEST_F(BattleScreenAttackTest, AnAttackerWithoutACardShowsOnlyTheHit) {
    auto unseen = std::make_shared<Creature>();
    unseen->m_objectId = 8;
    unseen->m_hp = 50;
    // Placed in the team directly, with no summon event, so the battle knows creature 8 but the
    // screen has bound no card to it.
    battle()->m_team2->sommon(unseen, enemy().get(), 3);
    attack(8, kHeroId, 10, 590);
    EXPECT_TRUE(m_screen->getBoard()->getNventCache().empty()) << "released at once";
    EXPECT_EQ(m_screen->getDamageTexts(0).size(), 1u) << "the hero's hit";
}

TEST_F(BattleScreenAttackTest, TheStealMarkIsReplacedNeverStackedAndGoesWithZero) {
    steal("2");
    // The reference keeps the first mark alive after the screen drops it. Its parent can then
    // still be read, and its address cannot be reused by the second mark, which would defeat the
    // comparison of the two pointers.
    RefPtr<Sprite> first(m_screen->getStealMark(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), m_screen);
    steal("2");
    Sprite* second = m_screen->getStealMark(0);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first.get());
    EXPECT_FALSE(first->getParent()) << "the old mark is gone";
    EXPECT_EQ(hero()->m_skillSteal, 2);
    steal("0");
    EXPECT_FALSE(m_screen->getStealMark(0));
    EXPECT_FALSE(second->getParent() == m_screen);
}

TEST_F(BattleScreenAttackTest, AHeroOfferedAsTargetShowsTheAimMarkers) {
    auto request = NTF_SelectTarget::create();
    request->targetType = SECETION_ROLE;
    request->teamSelector = 2;
    deliver(request);
    EXPECT_TRUE(m_screen->getAimRing()->isVisible());
    EXPECT_TRUE(m_screen->getAimArrow()->isVisible());
    CardBodyUI* body = m_screen->getRoleHead(1);
    EXPECT_EQ(m_screen->getAimRing()->getPosition(), body->getPosition());
    m_screen->getSelectControl().reset();
    EXPECT_FALSE(m_screen->getAimRing()->isVisible());
}

TEST_F(BattleScreenAttackTest, AHerosDeathFadesItsPicture) {
    auto death = EV_CreatureDie::create();
    // Heroes die through the same event as creatures, told apart by the id. The event is given no
    // hit points, yet the hero's must end at 0.
    death->creatureId = kEnemyId;
    deliver(death);
    Sprite* picture = m_screen->getRoleHead(1)->GetBody();
    EXPECT_EQ(m_screen->getRoleHead(1)->getAnimationManager()->getRunningSequenceName(), "die");
    seconds(1.2f);
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_EQ(enemy()->m_hp, 0);
}

TEST_F(BattleScreenAttackTest, AHeroWithoutMaximumHitPointsShowsAnEmptyBar) {
    // A maximum of zero would make the bar's share 600 / 0. The bar must read 0 while the label
    // still shows both raw numbers.
    hero()->m_maxHPMatiple = 0;
    m_screen->updateRoleInfo(hero());
    seconds(3);
    EXPECT_EQ(m_screen->getHpLabel(0)->getString(), "600/0");
    EXPECT_EQ(m_screen->getHeroHpBar(0)->getMainBar()->getPercentage(), 0);
}

TEST_F(BattleScreenAttackTest, ASummonBindsItsSlotsCard) {
    // The step is set to 39 first because the summon is expected to move the tutorial on from
    // there to 40.
    Tutorial::setTutorialStep(39, true);
    summon(kHeroId, 2, 5, "Ally");
    CreatureCard* card = m_screen->getCreatureCard(0, 2);
    ASSERT_TRUE(card->getCreature());
    EXPECT_EQ(card->getCreature()->m_objectId, 5);
    EXPECT_EQ(card->getSelectionType(), SECETION_CREATURE);
    EXPECT_EQ(battle()->m_team1->getCreatureByIndex(2)->m_objectId, 5);
    EXPECT_EQ(Tutorial::getTutorialStep(), 40);
    summon(kEnemyId, 1, 6, "Foe");
    EXPECT_TRUE(m_screen->getCreatureCard(1, 1)->isMirrored());
}

}  // namespace
