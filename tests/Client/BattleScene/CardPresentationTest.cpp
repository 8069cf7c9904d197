/*
 * Drives two facing creature cards through attacks, hits, casts, deaths and summons, and checks
 * what they show frame by frame. A test calls a method on one card, lets time pass with frames()
 * or framesUntil(), then reads the card's children and timelines, the sounds recorded by Audio and
 * the calls recorded by m_host. The pair is rebuilt before a test body runs, with creature ids 3
 * and 4 that the attack events have to match. Times are frame counts at 60 per second, so 18
 * frames stand for 0.3 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardMenu/CardInfo.h"
#include "Model/Events/Events.h"
#include "WidgetFixture.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Two cards facing each other: ours on the left, the enemy's mirrored on the right.
class CardPresentationTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        freshPair();
    }

    // Swaps both cards and creatures for new ones, so a table-driven test can call it per case
    // without inheriting queued hits, floating numbers or recorded calls. A later count of 1 then
    // means one call in that case.
    void freshPair() {
        // The null checks cover the first call from SetUp, when there are no cards yet.
        if (m_ours) m_ours->removeFromParentAndCleanup(true);
        if (m_theirs) m_theirs->removeFromParentAndCleanup(true);
        m_host.m_calls.clear();
        m_ours = addCard(Point(200, 300));
        m_theirs = addCard(Point(700, 300));
        // A fatal failure returns before the cards are used below. When it happens during SetUp,
        // GoogleTest skips the test body.
        ASSERT_TRUE(m_ours && m_theirs);
        m_attacker = creature(3, 1);
        m_target = creature(4, 2);
        // The last argument mirrors the card. Both cards share m_host, so calls from either side
        // land in the same list.
        m_ours->initCreature(m_attacker, &m_host, false);
        m_theirs->initCreature(m_target, &m_host, true);
        // Past the first damage-number spacing, so a number shows on the next frame.
        frames(20);
    }

    // The skill is stored under index 1 while the attack events name it as 102, so a hit has to
    // find it by m_id and not by its place in m_skills. The returned pointer is the object the
    // attacker holds, so a test can still change fields afterwards. A fireAnimation of 0 gives a
    // skill that launches no projectile.
    std::shared_ptr<Skill> giveSkill(int id, int fireAnimation) {
        auto skill = std::make_shared<Skill>();
        skill->m_id = id;
        skill->m_name = "Smite";
        skill->m_fireAnimation = fireAnimation;
        skill->m_hitAnimation = 12121;
        skill->m_firesoundeff = "soundeff/skill_fire_holy.mp3";
        skill->m_hitsoundeff = "soundeff/skill_hit_holy.mp3";
        m_attacker->m_skills[1] = skill;
        return skill;
    }

    // The ids are those of the creatures made by freshPair. A source of 0 is a melee attack, 1 a
    // skill and 2 an effect; for the last two, skillIndex carries the skill or effect id.
    static EV_Attack hit(int source, int skillIndex, int damage) {
        EV_Attack ev;
        ev.attackerId = 3;
        ev.source = source;
        ev.skillIndex = skillIndex;
        ev.damage = damage;
        ev.targetId = 4;
        return ev;
    }

    // The newest number floating on a card.
    static LabelAtlas* lastNumber(Node* card) {
        LabelAtlas* found = nullptr;
        for (Node* child : card->getChildren()) {
            auto* label = dynamic_cast<LabelAtlas*>(child);
            // The item width of 44 marks a floating number. The loop does not stop at a match, so
            // with several numbers up the last in child order wins, and with none the result is
            // null.
            if (label && label->getItemWidth() == 44) found = label;
        }
        return found;
    }

    // The list in before has to be taken ahead of the action under test. Children are compared by
    // pointer, so a sprite that was already there is left out.
    static std::vector<Sprite*> newSprites(Node* node, const std::vector<Node*>& before) {
        std::vector<Sprite*> found;
        for (Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && std::find(before.begin(), before.end(), child) == before.end())
                found.push_back(sprite);
        }
        return found;
    }

    CreatureCard* m_ours = nullptr;
    CreatureCard* m_theirs = nullptr;
    std::shared_ptr<Creature> m_attacker;
    std::shared_ptr<Creature> m_target;
};

}  // namespace

TEST_F(CardPresentationTest, EveryAttackEndsOnceAndLandsItsHit) {
    struct Case {
        const char* name;
        int source;
        int skillIndex;
        int fireAnimation;  // -1: the unit has no such skill
        int endFrame;       // frames until endAttack; 0: at once
        const char* hitSound;
    };
    // An unknown source is presented like a melee attack and takes 24 frames. A missing skill ends
    // at once and falls back to the default hit sound, but its damage still lands.
    const Case cases[] = {
        {"melee", 0, 0, -1, 24, "soundeff/soundeff_0014_1.mp3"},
        {"skill with projectile", 1, 102, 12111, 36, "soundeff/skill_hit_holy.mp3"},
        {"skill without projectile", 1, 102, 0, 0, "soundeff/skill_hit_holy.mp3"},
        {"missing skill", 1, 555, -1, 0, "soundeff/soundeff_0014_1.mp3"},
        {"effect", 2, 8, -1, 0, "soundeff/soundeff_0014_1.mp3"},
        {"unknown source", 9, 0, -1, 24, "soundeff/soundeff_0014_1.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshPair();
        // Fixes the random draw behind the default hit sound: 0 selects soundeff_0014_1, just as a
        // draw of 2 selects soundeff_0014_3 in HealAndDamageTexts.
        ScriptedRandom draws{0};
        if (c.fireAnimation >= 0) giveSkill(102, c.fireAnimation);
        m_attacker->m_effects[8] = std::make_shared<SkillEffect>();
        m_attacker->m_effects[8]->m_triggerAnimation = 12203;
        Audio::getInstance()->reset();

        m_ours->attack(m_theirs, hit(c.source, c.skillIndex, 30));
        // endAttack may arrive inside attack() itself, before a frame has run. That counts as 0,
        // and frames are counted only if the call is still outstanding.
        const int end =
            m_host.count("endAttack") == 1 ? 0 : framesUntil([&] { return m_host.count("endAttack") > 0; });
        EXPECT_EQ(end, c.endFrame);
        // The extra frames let the queue drain and would expose a second endAttack. Where the
        // attack ended at once the number is still up, as it takes 75 frames to go.
        frames(60);
        EXPECT_EQ(m_host.count("endAttack"), 1);
        EXPECT_TRUE(m_theirs->getAttackQueue().empty());
        ASSERT_NE(lastNumber(m_theirs), nullptr);
        EXPECT_EQ(lastNumber(m_theirs)->getString(), "-30");
        const auto& played = Audio::getInstance()->getPlayedEffects();
        // Counts one sound instead of comparing the whole list, because a skill carries a fire
        // sound as well.
        EXPECT_EQ(std::count(played.begin(), played.end(), c.hitSound), 1);
    }
}

TEST_F(CardPresentationTest, ProjectileFliesBesideTheTargetTurnedTowardsIt) {
    giveSkill(102, 12019);
    const std::vector<Node*> before = m_screen->getChildren();
    m_ours->attack(m_theirs, hit(1, 102, 30));
    // The references keep the projectile alive after the screen drops it, so its parent can still
    // be read at the end.
    std::vector<RefPtr<Node>> flying;
    for (Node* child : m_screen->getChildren()) {
        if (std::find(before.begin(), before.end(), child) == before.end()) flying.push_back(child);
    }
    ASSERT_EQ(flying.size(), 1u);
    // The flight starts at the attacker's own position. Both cards stand at y 300, so the path is
    // level and the rotation below is 0.
    EXPECT_EQ(flying[0]->getPosition(), Point(200, 300));
    EXPECT_EQ(flying[0]->getZOrder(), 1);
    EXPECT_TRUE(m_ours->getMagicCast()->isVisible());
    // The enemy stands on the right: dir 1, aim 60 + 40 short of its centre.
    EXPECT_EQ(flying[0]->getRotation(), 0);
    // The projectile skill takes 36 frames to reach endAttack, as in the table of the test above.
    frames(36);
    EXPECT_EQ(flying[0]->getParent(), nullptr);
    EXPECT_EQ(m_host.count("endAttack"), 1);
    EXPECT_EQ(m_ours->getMagicCast()->isVisible(), false);
}

TEST_F(CardPresentationTest, MeleeAttackPlaysTheAttackTimelineOnlyForDamage) {
    m_ours->attack(m_theirs, hit(0, 0, 30));
    frames(1);
    EXPECT_EQ(m_ours->GetBody()->getAnimationManager()->getRunningSequenceName(), "attack");
    // Forty frames outlast the 24-frame melee attack, so the next one starts from a card at rest
    // and an empty sequence name shows that it began no timeline.
    frames(40);
    m_ours->attack(m_theirs, hit(0, 0, 0));
    frames(1);
    EXPECT_EQ(m_ours->GetBody()->getAnimationManager()->getRunningSequenceName(), "");
    frames(40);
    // The recorded calls are not cleared in between, so 2 means one endAttack per attack: a hit
    // for 0 still has to finish and show its number.
    EXPECT_EQ(m_host.count("endAttack"), 2);
    EXPECT_EQ(lastNumber(m_theirs)->getString(), "-0");
}

TEST_F(CardPresentationTest, AttackWithoutUnitOrScreenEndsAtOnce) {
    LogCapture log;
    // The card keeps its link to m_host after losing its creature, which is how the refused attack
    // can still report its end.
    m_ours->clearCreature();
    m_ours->attack(m_theirs, hit(0, 0, 30));
    EXPECT_TRUE(log.contains("CardAttack no m_creature"));
    EXPECT_EQ(m_host.count("endAttack"), 1);

    // With a null host there is no screen to notify, so the attack is logged and dropped. The
    // queue check below covers both refusals, as neither may pass a hit to the target.
    CreatureCard* unbound = addCard(Point(400, 300));
    unbound->initCreature(creature(5, 1), nullptr, false);
    unbound->attack(m_theirs, hit(0, 0, 30));
    EXPECT_TRUE(log.contains("CardAttack no m_battleScene"));
    EXPECT_TRUE(m_theirs->getAttackQueue().empty());
}

TEST_F(CardPresentationTest, HitsInOneFrameFloatThreeTenthsApart) {
    // No frame runs between the three calls, so the spacing has to come from the card's own queue.
    m_theirs->beAttack(10, 0, "");
    m_theirs->beAttack(20, 0, "");
    m_theirs->beAttack(30, 0, "");
    std::vector<int> shownAt;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        LabelAtlas* number = lastNumber(m_theirs);
        const std::string text = number ? number->getString() : "";
        // Waits for the next expected text: "-10" while nothing is recorded, then "-20", then
        // "-30". This depends on lastNumber returning the newest number while older ones still
        // float.
        if (shownAt.size() < 3 && text == "-" + std::to_string(10 * (shownAt.size() + 1)))
            shownAt.push_back(frame);
    }
    ASSERT_EQ(shownAt.size(), 3u);
    // Frame 1 is possible because freshPair already waited 20 frames, more than the spacing of 18.
    // The later numbers then fall on frames 19 and 37, well inside the loop.
    EXPECT_EQ(shownAt[0], 1);
    EXPECT_EQ(shownAt[1] - shownAt[0], 18);
    EXPECT_EQ(shownAt[2] - shownAt[1], 18);
}

TEST_F(CardPresentationTest, DamageNumberRisesAndGoes) {
    m_theirs->beAttack(12, 0, "");
    frames(1);
    // Holding a reference keeps the label readable after the card has removed it.
    RefPtr<LabelAtlas> number(lastNumber(m_theirs));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->getCharMapFile(), "font/number_r.png");
    EXPECT_EQ(number->getZOrder(), 3);
    EXPECT_EQ(number->getPosition(), Point(60, 64));
    EXPECT_NEAR(number->getAnchorPoint().x, 0.6f, 1e-6);
    EXPECT_NEAR(number->getAnchorPoint().y, 0.4f, 1e-6);
    // Together with the frame already run this makes 75 frames, or 1.25 s, in which the number
    // climbs 80 units and is detached.
    frames(74);
    EXPECT_EQ(number->getPosition(), Point(60, 144));
    EXPECT_EQ(number->getParent(), nullptr);
    EXPECT_EQ(lastNumber(m_theirs), nullptr);
}

TEST_F(CardPresentationTest, HealAndDamageTexts) {
    struct Case {
        int damage;
        const char* sound;
        const char* text;
        const char* font;
        const char* played;
        bool hitTimeline;
    };
    // Negative damage is a heal, with a green number, no default sound and no hit timeline. The
    // magnitude of INT_MIN does not fit an int, so its text requires negating in a wider type. A
    // sound passed in replaces the default one and also plays for a heal.
    const Case cases[] = {
        {-25, "", "+25", "font/number_g.png", nullptr, false},
        {INT_MIN, "", "+2147483648", "font/number_g.png", nullptr, false},
        {0, "", "-0", "font/number_r.png", nullptr, false},
        {40, "", "-40", "font/number_r.png", "soundeff/soundeff_0014_3.mp3", true},
        {40, "soundeff/own.mp3", "-40", "font/number_r.png", "soundeff/own.mp3", true},
        {-5, "soundeff/own.mp3", "+5", "font/number_g.png", "soundeff/own.mp3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedRandom draws{2};
        Audio::getInstance()->reset();
        // The card is reused across cases. Starting "die" replaces a "beAttack" timeline left by
        // the case before, and the 60 frames also use up the 18-frame spacing so that the next
        // number shows on the first frame.
        m_theirs->GetBody()->getAnimationManager()->runAnimationsForSequenceNamed("die");
        frames(60);
        m_theirs->beAttack(c.damage, 0, c.sound);
        // Read before a frame runs, so the timeline has to start inside beAttack itself.
        EXPECT_EQ(m_theirs->GetBody()->getAnimationManager()->getRunningSequenceName() == "beAttack",
                  c.hitTimeline);
        frames(1);
        ASSERT_NE(lastNumber(m_theirs), nullptr);
        EXPECT_EQ(lastNumber(m_theirs)->getString(), c.text);
        EXPECT_EQ(lastNumber(m_theirs)->getCharMapFile(), c.font);
        const auto& played = Audio::getInstance()->getPlayedEffects();
        EXPECT_EQ(played.size(), c.played ? 1u : 0u);
        // EXPECT_EQ does not stop the test, so the emptiness check keeps played[0] from being read
        // after a failed size check.
        if (c.played && !played.empty()) EXPECT_EQ(played[0], c.played);
    }
}

TEST_F(CardPresentationTest, TwoFloatingNamesRiseHalfASecondApart) {
    // Both labels are added at once in the same place; the second one waits there for 30 frames
    // before it moves.
    m_ours->effTriger(2);
    m_ours->effTriger(2);
    std::vector<LabelBMFont*> names;
    for (Node* child : m_ours->getChildren()) {
        if (auto* label = dynamic_cast<LabelBMFont*>(child)) names.push_back(label);
    }
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0]->getString(), "Haste");
    EXPECT_EQ(names[0]->getPosition(), Point(60, 110));
    EXPECT_EQ(m_ours->getFloatingTextCount(), 2);
    std::vector<int> risesAt(2, -1);
    for (int frame = 1; frame <= 120; ++frame) {
        frames(1);
        for (int i = 0; i < 2; ++i) {
            // The test on risesAt has to come first. The card removes its labels during this loop
            // and names holds plain pointers, so a label is not touched again once its rise is
            // recorded.
            if (risesAt[i] < 0 && names[i]->getPositionY() > 110) risesAt[i] = frame;
        }
    }
    EXPECT_EQ(risesAt[1] - risesAt[0], 30);
    EXPECT_EQ(m_ours->getFloatingTextCount(), 0);
    for (Node* child : m_ours->getChildren()) EXPECT_EQ(dynamic_cast<LabelBMFont*>(child), nullptr);
}

TEST_F(CardPresentationTest, UnknownEffectOrAwakeningShowsNothing) {
    const size_t children = m_ours->getChildrenCount();
    m_ours->effTriger(99999);
    m_ours->awakeTriger(2001, 9);
    m_ours->awakeTriger(424242, 1);
    EXPECT_EQ(m_ours->getChildrenCount(), children);
    // A known pair does show its text, so the unchanged child count above comes from failed
    // lookups: effect 99999, awakening 9 of card 2001, and card 424242.
    m_ours->awakeTriger(2001, 1);
    EXPECT_EQ(m_ours->getFloatingTextCount(), 1);
}

TEST_F(CardPresentationTest, CastEndsOnceWithOrWithoutItsSkill) {
    // The creature holds the same skill object, so setting the animation after giveSkill still
    // reaches the card.
    giveSkill(102, 0)->m_beginAnimation = 12101;
    NTF_UseSkill use;
    use.casterId = 3;
    use.skillId = 102;
    m_ours->spellBeforeAttack(use);
    EXPECT_EQ(m_ours->getFloatingTextCount(), 1);
    // The caster has no skill 777, yet this cast has to report its end too, which makes the
    // expected count 2. The 60 frames after the wait would reveal a surplus report.
    use.skillId = 777;
    m_ours->spellBeforeAttack(use);
    framesUntil([&] { return m_host.count("endCastSpell") == 2; }, 120);
    frames(60);
    EXPECT_EQ(m_host.count("endCastSpell"), 2);
}

TEST_F(CardPresentationTest, DeathEmptiesTheSlotUnlessSummonedAgain) {
    m_theirs->die();
    EXPECT_EQ(m_target->m_hp, 0);
    EXPECT_EQ(m_theirs->getAnimationManager()->getRunningSequenceName(), "die");
    EXPECT_EQ(m_theirs->GetBody()->getAnimationManager()->getRunningSequenceName(), "die");
    // Health and both timelines change inside die(), but the slot empties only 90 frames, or 1.5
    // s, later. The 200 is the limit of the search.
    const int cleared = framesUntil([&] { return m_theirs->getSelectionType() == SECETION_EMPTY_SLOT; }, 200);
    EXPECT_EQ(cleared, 90);

    m_ours->die();
    // The new creature arrives at frame 60, ahead of the clearing due at frame 90, and the next 60
    // frames run past that moment. A delayed clearing that ignored the new creature would leave
    // the slot empty here.
    frames(60);
    auto summoned = creature(11, 1);
    m_ours->initCreature(summoned, &m_host, false);
    frames(60);
    EXPECT_EQ(m_ours->getCreature(), summoned);
    EXPECT_EQ(m_ours->getSelectionType(), SECETION_CREATURE);
    EXPECT_TRUE(m_ours->getPai()->isVisible());
}

TEST_F(CardPresentationTest, RightHandCardMirrorsItsEffectsAndNotItsHits) {
    struct Case {
        bool right;
        bool effectFlipped;
        bool hitFlipped;
    };
    // The two flips are opposites: the right card flips its effect and not the blow, the left card
    // flips the blow and not its effect.
    for (const Case& c : {Case{true, true, false}, Case{false, false, true}}) {
        CreatureCard* card = c.right ? m_theirs : m_ours;
        EXPECT_EQ(card->GetBody()->getScaleX() < 0, c.right);
        std::vector<Node*> before = card->getChildren();
        card->effAction(12203);
        std::vector<Sprite*> effect = newSprites(card, before);
        ASSERT_EQ(effect.size(), 1u);
        EXPECT_EQ(effect[0]->isFlipX(), c.effectFlipped) << c.right;
        // The snapshot is renewed because the effect sprite is now a child and would otherwise
        // count as a second new sprite.
        before = card->getChildren();
        card->beAttack(5, 12121, "");
        std::vector<Sprite*> blow = newSprites(card, before);
        ASSERT_EQ(blow.size(), 1u);
        EXPECT_EQ(blow[0]->isFlipX(), c.hitFlipped) << c.right;
    }
    EXPECT_EQ(m_host.count("effAction 4 12203"), 1);
}

TEST_F(CardPresentationTest, LoopingEffectStaysUntilTheSlotEmpties) {
    m_ours->effAction(12001);
    // Repeating a looping animation must not stack a second copy. The sprite is tagged with the
    // animation id, which is how it is found below.
    m_ours->effAction(12001);
    EXPECT_EQ(m_ours->getEffectAnimations().size(), 1u);
    int tagged = 0;
    for (Node* child : m_ours->getChildren()) tagged += child->getTag() == 12001;
    EXPECT_EQ(tagged, 1);
    frames(300);
    EXPECT_NE(m_ours->getChildByTag(12001), nullptr);
    m_ours->clearCreature();
    EXPECT_EQ(m_ours->getChildByTag(12001), nullptr);
}

TEST_F(CardPresentationTest, HeroCardHandsItsPresentationsToTheScreen) {
    auto battle = twoSideBattle();
    std::shared_ptr<Role> hero = battle->findRole(1);
    hero->m_hp = 50;
    m_ours->initCreature(hero, &m_host, false);
    // Binding a hero already reports to the screen, so the list is emptied to leave just the calls
    // of the four presentations.
    m_host.m_calls.clear();
    m_ours->beAttack(7, 12121, "soundeff/own.mp3");
    m_ours->attackCallBack();
    m_ours->effAction(12203);
    m_ours->die();
    // The order counts as well: beAttack produces two entries, the blow first and the refreshed
    // hero information after it.
    const std::vector<std::string> expected = {"roleBeAttack 1 7 12121 'soundeff/own.mp3'",
                                               "updateRoleInfo 1", "roleAttack 1", "effAction 1 12203",
                                               "roleDie 1"};
    EXPECT_EQ(m_host.m_calls, expected);
}

TEST_F(CardPresentationTest, SummonRunsTheCircleAndTheCardTimeline) {
    m_ours->onSommon();
    EXPECT_TRUE(m_ours->getMagicCast()->isVisible());
    EXPECT_EQ(m_ours->getAnimationManager()->getRunningSequenceName(), "sommon");
    // The circle is gone after 36 frames, or 0.6 s, and by then the card picture is fully opaque.
    frames(36);
    EXPECT_FALSE(m_ours->getMagicCast()->isVisible());
    EXPECT_EQ(m_ours->getPai()->getOpacity(), 255);
}

TEST_F(CardPresentationTest, DetailsOfABoundCardOpenThePopup) {
    CardInfo* popup = CardInfo::create();
    m_host.m_cardInfo = popup;
    m_ours->onView();
    EXPECT_EQ(popup->getCard(), m_ours);
    EXPECT_TRUE(popup->isVisible());
    // Clearing a card does not take it out of the popup, and viewing the other, now empty card
    // must not replace it. An empty card also declines the touch.
    m_ours->clearCreature();
    m_theirs->clearCreature();
    m_theirs->onView();
    EXPECT_EQ(popup->getCard(), m_ours);
    EXPECT_FALSE(m_ours->onToucheBegin());
}
