/*
 * Checks what a single creature card displays: the nodes bound from its layout, and the pictures,
 * labels, bars and pips filled from a creature, a hero or a card record. Tests bind data with
 * initCreature or setCardData, call an update method where binding alone does not refresh that
 * part, and compare the nodes with expected pictures and texts. Most results are read without
 * running a frame, since they are set inside the call. Several tests reuse one card for a series
 * of values, so they also show what a later value replaces, hides or leaves alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>

#include "Battle/Battle.h"
#include "Battle/Creature.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/SkillEffect.h"
#include "Client/BattleScene/BuffView.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/BattleScene/HpBar.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/StrokeLabel.h"
#include "Model/CardData.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "WidgetFixture.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/text/LabelAtlas.h"
#include "platform/text/LabelBMFont.h"

using namespace engine;

namespace {

// Supplies one card that is in the scene but has no creature, host or record yet; a test binds
// what it needs. If the card cannot be created, the fatal failure in SetUp keeps the test body
// from running.
class CreatureCardTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        m_card = addCard(Point(200, 300));
        ASSERT_NE(m_card, nullptr);
    }

    // Every child of the node that is a character-map label.
    static std::vector<LabelAtlas*> numbers(Node* node) {
        std::vector<LabelAtlas*> found;
        for (Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<LabelAtlas*>(child)) found.push_back(label);
        }
        return found;
    }

    // The children that were not there before.
    static std::vector<Node*> added(Node* node, const std::vector<Node*>& before) {
        std::vector<Node*> found;
        for (Node* child : node->getChildren()) {
            if (std::find(before.begin(), before.end(), child) == before.end()) found.push_back(child);
        }
        return found;
    }

    CreatureCard* m_card = nullptr;
};

// Builds an effect with one stack. An empty pic stands for an effect that has no icon to show in a
// buff slot.
std::shared_ptr<SkillEffect> effect(int id, const std::string& pic) {
    auto held = std::make_shared<SkillEffect>();
    held->m_id = id;
    held->m_pic = pic;
    held->m_stacks = 1;
    return held;
}

}  // namespace

TEST_F(CreatureCardTest, LayoutBindsEveryNamedNode) {
    EXPECT_NE(m_card->getAnimationManager(), nullptr);
    EXPECT_NE(m_card->GetBody(), nullptr);
    EXPECT_NE(m_card->GetBody()->GetBody(), nullptr);
    EXPECT_NE(m_card->getHpBar(), nullptr);
    EXPECT_NE(m_card->getColorBoard(), nullptr);
    EXPECT_NE(m_card->getMagicCast(), nullptr);
    for (int i = 0; i < CreatureCard::kBuffSlots; ++i) EXPECT_NE(m_card->getBuff(i), nullptr) << i;
    for (int i = 0; i < CreatureCard::kPips; ++i) {
        // Fatal, unlike the buff check above, because the pip is dereferenced on the next line.
        ASSERT_NE(m_card->getPentacle(i), nullptr) << i;
        EXPECT_FALSE(m_card->getPentacle(i)->isVisible());
        EXPECT_FALSE(m_card->getPentacleBack(i)->isVisible());
        EXPECT_FALSE(m_card->getStamina(i)->isVisible());
        EXPECT_FALSE(m_card->getStaminaBack(i)->isVisible());
    }
    EXPECT_EQ(m_card->getRareLabel()->getString(), GameRes::resGetUIMessage("Card1"));
    EXPECT_FALSE(m_card->getRareLabel()->isVisible());
    EXPECT_FALSE(m_card->getBMName()->isVisible());
    // The three numbers are children of the picture node and not of the card itself, so they
    // disappear with it when the slot is emptied.
    for (LabelAtlas* number : {m_card->getHpLabel(), m_card->getAttackLabel(), m_card->getLevelLabel()}) {
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getParent(), m_card->getPai());
        EXPECT_EQ(number->getCharMapFile(), "font/number.png");
    }
    EXPECT_EQ(m_card->getNameLabel()->getParent(), m_card->getPai());
    // The plain name label takes over the position of the bitmap-font one, so a name appears in
    // the same place whichever label shows it.
    EXPECT_EQ(m_card->getNameLabel()->getPosition(), m_card->getBMName()->getPosition());
    EXPECT_FALSE(m_card->getAimRing()->isVisible());
    EXPECT_EQ(m_card->getAimRing()->getScale(), 1.5f);
}

TEST_F(CreatureCardTest, MissingNodeIsLoggedAndTheRestBound) {
    std::ifstream in(std::string(VELMORA_RESOURCES) + "layout/Card.layout");
    std::stringstream text;
    text << in.rdbuf();
    std::string layout = text.str();
    const std::string kuang = " member=\"kuang\"";
    // Removes just the attribute, so the node is still built but no longer bound to a member. If
    // the text were absent, find would return npos and erase would throw, so a changed layout
    // cannot pass unnoticed.
    layout.erase(layout.find(kuang), kuang.size());
    writeFile("CardWithoutFrame.layout", layout);

    // The capture has to exist before the layout is read, because the missing node is logged
    // during loading.
    LogCapture log;
    auto* card =
        dynamic_cast<CreatureCard*>(LayoutReader::create()->readNodeGraphFromFile("CardWithoutFrame"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(log.contains("jni/Classes/Client/BattleScene/CreatureCard function:kuang line:"));
    EXPECT_EQ(card->getKuang(), nullptr);
    EXPECT_NE(card->getRace(), nullptr);
    // With no frame sprite, SetKuang has to skip that picture and still set the level bar.
    card->SetKuang(2);
    EXPECT_TRUE(showsPicture(card->getLvBar(), "n_Pz_lve.png"));
}

TEST_F(CreatureCardTest, ClassPicturesWithTheFirstClassForAnyOther) {
    struct Case {
        int type;
        const char* race;
        const char* raceUp;
    };
    const Case cases[] = {
        {1, "pai_huang.png", "taiyang.png"},  {2, "pai_hong.png", "huo.png"},
        {3, "pai_lan.png", "shuidi.png"},     {4, "pai_lv.png", "shuye.png"},
        {5, "pai_zi.png", "kulou.png"},       {0, "pai_huang.png", "taiyang.png"},
        {6, "pai_huang.png", "taiyang.png"},  {9, "pai_huang.png", "taiyang.png"},
        {-1, "pai_huang.png", "taiyang.png"},
    };
    for (const Case& c : cases) {
        // Class 5 is set first so that its pictures would remain if an unknown type changed
        // nothing. Types 0, 6, 9 and -1 must instead switch to the pictures of class 1.
        m_card->updateClass(5);
        m_card->updateClass(c.type);
        EXPECT_TRUE(showsPicture(m_card->getRace(), c.race)) << c.type;
        EXPECT_TRUE(showsPicture(m_card->getRaceUp(), c.raceUp)) << c.type;
        EXPECT_TRUE(showsPicture(m_card->getCardBack(), "huangdi.png")) << c.type;
    }
}

TEST_F(CreatureCardTest, RarityPicturesOnlyForOneToFive) {
    struct Case {
        int rarity;
        const char* kuang;
        const char* lvBar;
        const char* lvBarDi;
    };
    const Case cases[] = {
        {1, "baika.png", "n_Pz_hui.png", "n_Pz1_hui.png"},
        {2, "lvka.png", "n_Pz_lve.png", "n_Pz1_lve.png"},
        {3, "lanka.png", "n_Pz_lan.png", "n_Pz1_lan.png"},
        {4, "zika.png", "n_Pz_zi.png", "n_Pz1_zi.png"},
        {5, "chengka.png", "n_Pz_chen.png", "n_Pz1_chen.png"},
        // Unchanged: the frame of rarity 4 set before.
        {0, "zika.png", "n_Pz_zi.png", "n_Pz1_zi.png"},
        {6, "zika.png", "n_Pz_zi.png", "n_Pz1_zi.png"},
        {9, "zika.png", "n_Pz_zi.png", "n_Pz1_zi.png"},
    };
    for (const Case& c : cases) {
        // Rarity 4 is set first as a known state. Unlike the class pictures, a rarity outside 1 to
        // 5 has no fallback and leaves the three sprites as they were.
        m_card->SetKuang(4);
        m_card->SetKuang(c.rarity);
        EXPECT_TRUE(showsPicture(m_card->getKuang(), c.kuang)) << c.rarity;
        EXPECT_TRUE(showsPicture(m_card->getLvBar(), c.lvBar)) << c.rarity;
        EXPECT_TRUE(showsPicture(m_card->getLvBarDi(), c.lvBarDi)) << c.rarity;
    }
}

TEST_F(CreatureCardTest, BindingAUnitFillsTheCard) {
    // The two arguments come back as index 7 and side 2 once the creature is bound.
    auto unit = creature(7, 2);
    unit->m_hp = 45;
    // A maximum of 90 with 45 health left gives the 50 percent expected of the bar.
    unit->m_maxHpAdd = 90;
    unit->m_level = 3;
    unit->m_type = 3;
    // The star count chooses the frame: 2 leads to the same lvka.png as rarity 2 in SetKuang.
    unit->m_star = 2;
    m_card->initCreature(unit, &m_host, true);

    EXPECT_EQ(m_card->getSelectionType(), SECETION_CREATURE);
    EXPECT_EQ(m_card->getSide(), 2);
    EXPECT_EQ(m_card->getIndex(), 7);
    EXPECT_TRUE(m_card->getPai()->isVisible());
    // The card's own sprite turns transparent while a creature is shown, as the visible parts hang
    // under getPai(). Clearing the card makes it opaque again.
    EXPECT_EQ(m_card->getOpacity(), 0);
    // The health, level and attack texts are compared with the creature's getters instead of fixed
    // numbers, so the test does not depend on the formulas behind them.
    EXPECT_EQ(m_card->getHpLabel()->getString(), std::to_string(unit->getHp()));
    EXPECT_EQ(m_card->getHpBar()->getGainBar()->getPercentage(), 50);
    EXPECT_EQ(m_card->getLevelLabel()->getString(), std::to_string(unit->getLevel()));
    EXPECT_EQ(m_card->getAttackLabel()->getString(), std::to_string(unit->getDamage(0, 1.0f)));
    EXPECT_EQ(m_card->getNameLabel()->getString(), "Wolf");
    EXPECT_FALSE(m_card->getNameLabel()->isVisible());
    EXPECT_TRUE(showsPicture(m_card->GetBody()->GetBody(), "monster/lang.png"));
    // Mirroring reaches the body through a negative scale and the health bar through its midpoint
    // at the right edge and a flipped sprite.
    EXPECT_LT(m_card->GetBody()->getScaleX(), 0);
    EXPECT_EQ(m_card->getHpBar()->getMainBar()->getMidpoint(), Point(1, 0.5f));
    EXPECT_TRUE(m_card->getHpBar()->getMainBar()->getSprite()->isFlipX());
    EXPECT_TRUE(showsPicture(m_card->getRace(), "pai_lan.png"));
    EXPECT_TRUE(showsPicture(m_card->getKuang(), "lvka.png"));

    // A card-built creature writes its name into the bitmap-font label.
    unit->m_summonLevel = 4;
    unit->m_name = "Alpha";
    // Changing the creature does not refresh the card by itself. After this call the new name is
    // in the bitmap-font label, while the plain label keeps the old one.
    m_card->updateCreatureInfo();
    EXPECT_EQ(m_card->getBMName()->getString(), "Alpha");
    EXPECT_EQ(m_card->getNameLabel()->getString(), "Wolf");
    // A creature, unlike a hero, is bound and refreshed without a call to the screen.
    EXPECT_TRUE(m_host.m_calls.empty());
}

TEST_F(CreatureCardTest, NoHealthShareWithoutAMaximum) {
    auto unit = creature(7, 1);
    unit->m_maxHpAdd = 0;
    unit->m_hp = 30;
    // Makes sure the creature really has no maximum; otherwise the case would not reach the
    // division that has to be avoided.
    ASSERT_LE(unit->getMaxHp(), 0);
    m_card->initCreature(unit, nullptr, false);
    // The share is 0 percent, but the label still shows the current health of 30. The null host
    // also shows that binding a creature needs no screen.
    EXPECT_EQ(m_card->getHpBar()->getMainBar()->getPercentage(), 0);
    EXPECT_EQ(m_card->getHpLabel()->getString(), "30");
}

TEST_F(CreatureCardTest, HeroCardAsksTheScreenFirst) {
    auto battle = twoSideBattle();
    std::shared_ptr<Role> hero = battle->findRole(1);
    m_card->initCreature(hero, &m_host, false);
    EXPECT_EQ(m_card->getSelectionType(), SECETION_ROLE);
    EXPECT_EQ(m_host.count("updateRoleInfo 1"), 1);
    EXPECT_EQ(m_host.count("refreshBuff 1"), 1);
    // For a hero the screen draws the target lock, so both calls are passed on and the card's own
    // ring stays hidden.
    m_card->activeSelect();
    m_card->disactiveSelect();
    EXPECT_EQ(m_host.count("roleActiveLock 1"), 1);
    EXPECT_EQ(m_host.count("roleHideLock 1"), 1);
    EXPECT_FALSE(m_card->getAimRing()->isVisible());
}

TEST_F(CreatureCardTest, AimMarkersOnACreatureOfferedAsTarget) {
    m_card->initCreature(creature(7, 2), &m_host, true);
    m_card->activeSelect();
    for (Sprite* aim : {m_card->getAimRing(), m_card->getAimArrow()}) {
        EXPECT_TRUE(aim->isVisible());
        EXPECT_EQ(aim->getZOrder(), 3);
        EXPECT_EQ(aim->getPosition(), Point(60, 80));
    }
    // After 45 frames, or 0.75 s, both markers have turned 54 degrees. That is 72 degrees per
    // second, or one full turn in 5 s.
    frames(45);
    EXPECT_NEAR(m_card->getAimRing()->getRotation(), 54, 0.01);
    EXPECT_NEAR(m_card->getAimArrow()->getRotation(), 54, 0.01);
    EXPECT_EQ(m_card->getAimArrow()->getScale(), 1.5f);
    m_card->disactiveSelect();
    for (Sprite* aim : {m_card->getAimRing(), m_card->getAimArrow()}) {
        EXPECT_FALSE(aim->isVisible());
        // Hiding is not enough: the endless turning has to be stopped too, or it would go on
        // unseen and add to the next one.
        EXPECT_EQ(aim->numberOfRunningActions(), 0u);
    }
}

TEST_F(CreatureCardTest, HalfStarsShowFullStarsAndOneHalf) {
    struct Case {
        int halves;
        int full;
        bool half;
    };
    // The count is in half stars, so 7 gives three full pips, a half one at index 3 and the rest
    // hidden. The same card goes from 10 down to 4, so pips lit earlier have to be hidden again.
    for (const Case& c : {Case{7, 3, true}, Case{0, 0, false}, Case{10, 5, false}, Case{4, 2, false}}) {
        auto card = std::make_shared<CardData>();
        card->m_semiPentacle = c.halves;
        m_card->setCardData(card);
        m_card->updatePentacle();
        for (int i = 0; i < CreatureCard::kPips; ++i) {
            // The backs show even at 0 halves, so an unrated card displays empty stars.
            EXPECT_TRUE(m_card->getPentacleBack(i)->isVisible()) << c.halves << " " << i;
            const bool full = i < c.full;
            const bool half = c.half && i == c.full;
            EXPECT_EQ(m_card->getPentacle(i)->isVisible(), full || half) << c.halves << " " << i;
            if (full) EXPECT_TRUE(showsPicture(m_card->getPentacle(i), "qt_pinzhixing.png")) << i;
            if (half) EXPECT_TRUE(showsPicture(m_card->getPentacle(i), "qt_pinzhixingban.png")) << i;
        }
    }
    EXPECT_TRUE(m_card->getBMName()->isVisible());
    // Showing stars also rearranges the card: the health number is moved and shrunk.
    EXPECT_EQ(m_card->getHpLabel()->getPositionY(), 51);
    EXPECT_EQ(m_card->getHpLabel()->getScale(), 0.9f);

    // A null record is allowed and hides the stars instead of keeping the last ones.
    m_card->setCardData(nullptr);
    m_card->updatePentacle();
    for (int i = 0; i < CreatureCard::kPips; ++i) EXPECT_FALSE(m_card->getPentacle(i)->isVisible());
}

TEST_F(CreatureCardTest, StaminaPipsFollowTheCardRecord) {
    auto card = std::make_shared<CardData>();
    card->m_star = 4;
    card->m_stamina = 2;
    m_card->setCardData(card);
    m_card->updateStamina();
    for (int i = 0; i < CreatureCard::kPips; ++i) {
        EXPECT_EQ(m_card->getStaminaBack(i)->isVisible(), i < 4) << i;
        EXPECT_EQ(m_card->getStamina(i)->isVisible(), i < 2) << i;
    }
    // The record is changed in place and not set again, as the card holds the same object. A
    // negative stamina leaves the pips untouched, so the earlier 4 backs and 2 pips stay even
    // though m_star is now 1.
    card->m_star = 1;
    card->m_stamina = -1;
    m_card->updateStamina();
    for (int i = 0; i < CreatureCard::kPips; ++i) {
        EXPECT_EQ(m_card->getStaminaBack(i)->isVisible(), i < 4) << i;
        EXPECT_EQ(m_card->getStamina(i)->isVisible(), i < 2) << i;
    }
}

TEST_F(CreatureCardTest, RareAndForceCaptions) {
    struct Case {
        int star;
        const char* text;
    };
    // The stars select a multiplier from a fixed set. Values outside 1 to 5, here 0 and 6, leave
    // the bare "X".
    const Case cases[] = {{1, "X1"}, {2, "X1.2"}, {3, "X1.5"}, {4, "X2"}, {5, "X3"}, {0, "X"}, {6, "X"}};
    for (const Case& c : cases) {
        auto unit = creature(3, 1);
        unit->m_star = c.star;
        m_card->initCreature(unit, nullptr, false);
        m_card->updateRare();
        EXPECT_EQ(m_card->getRareNumLabel()->getString(), c.text) << c.star;
        EXPECT_TRUE(m_card->getRareNumLabel()->isVisible());
        EXPECT_TRUE(m_card->getRareLabel()->isVisible());
    }
    auto card = std::make_shared<CardData>();
    card->m_cardIndex = 2001;
    card->m_level = 5;
    m_card->setCardData(card);
    // Writes into the same two labels that updateRare uses, so the later of the two calls decides
    // what they show.
    m_card->updateForce();
    EXPECT_EQ(m_card->getRareNumLabel()->getString(), std::to_string(card->getBattlePoint()));
    EXPECT_EQ(m_card->getRareLabel()->getString(), GameRes::resGetUIMessage("CardInfo14"));
}

TEST_F(CreatureCardTest, AwakeningGlowBehindTheBody) {
    // The card is rebound for each level in turn, so the glow of level 3 has to be removed when
    // level 4, which has none, is bound. The glow is a child of the body found by tag 1999.
    for (int awake : {0, 1, 2, 3, 4}) {
        auto unit = creature(3, 1);
        unit->m_awake = awake;
        m_card->initCreature(unit, nullptr, false);
        Node* glow = m_card->GetBody()->getChildByTag(1999);
        EXPECT_EQ(glow != nullptr, awake >= 1 && awake <= 3) << awake;
        if (glow) {
            EXPECT_EQ(glow->getScale(), 1.5f);
            // The negative order places the glow behind the body picture.
            EXPECT_LT(glow->getZOrder(), 0);
        }
    }
    m_card->clearCreature();
    EXPECT_EQ(m_card->GetBody()->getChildByTag(1999), nullptr);
}

TEST_F(CreatureCardTest, FourBuffSlotsForSixEffects) {
    auto unit = creature(3, 1);
    for (int id : {2, 4, 5, 7, 8, 9}) unit->m_effects[id] = effect(id, "buff/buff_" + std::to_string(id));
    // Effect 3 falls between 2 and 4 in key order but has no icon. It has to be skipped without
    // using up a slot, so the slots show 2, 4, 5 and 7, while 8 and 9 no longer fit.
    unit->m_effects[3] = effect(3, "");
    m_card->initCreature(unit, nullptr, false);
    const char* shown[] = {"buff/buff_2.png", "buff/buff_4.png", "buff/buff_5.png", "buff/buff_7.png"};
    for (int i = 0; i < CreatureCard::kBuffSlots; ++i) {
        EXPECT_TRUE(m_card->getBuff(i)->isVisible()) << i;
        EXPECT_TRUE(showsPicture(m_card->getBuff(i), shown[i])) << i;
    }
    // Removes the effects from key 4 upward, which leaves 2 and the iconless 3. After the refresh
    // one slot is filled and the other three have to be hidden again.
    unit->m_effects.erase(unit->m_effects.find(4), unit->m_effects.end());
    m_card->refreshBuff();
    EXPECT_TRUE(m_card->getBuff(0)->isVisible());
    for (int i = 1; i < CreatureCard::kBuffSlots; ++i) EXPECT_FALSE(m_card->getBuff(i)->isVisible()) << i;
}

TEST_F(CreatureCardTest, ClearedCardIsAnEmptySlot) {
    // Gives the slot its own index of 3. A bound creature lends the card its own index, here 9,
    // and clearing has to bring the 3 back.
    m_card->bindSelection(2, 3);
    EXPECT_EQ(m_card->getIndex(), 3);
    m_card->initCreature(creature(9, 2), &m_host, true);
    // Leaves a looping effect running, so that clearing has something to remove both from the list
    // and from the card's children.
    m_card->effAction(12001);
    ASSERT_EQ(m_card->getEffectAnimations().size(), 1u);
    m_card->clearCreature();
    EXPECT_EQ(m_card->getSelectionType(), SECETION_EMPTY_SLOT);
    EXPECT_EQ(m_card->getCreature(), nullptr);
    EXPECT_FALSE(m_card->getPai()->isVisible());
    EXPECT_EQ(m_card->getIndex(), 3);
    EXPECT_EQ(m_card->getSide(), 2);
    EXPECT_EQ(m_card->getPicName(), "sommon");
    // The empty slot uses the card's own sprite for the summon picture, which is why its opacity
    // has to return to 255.
    EXPECT_TRUE(showsPicture(m_card, "sommon.png"));
    EXPECT_EQ(m_card->getOpacity(), 255);
    EXPECT_TRUE(m_card->getEffectAnimations().empty());
    EXPECT_EQ(m_card->getChildByTag(12001), nullptr);
}
