// The spire tower as the player uses it: the team handed in by the entry
// screen, the strip loading one card a frame, drags between the strip and
// the slots, the detail popup's action, the stamina refill and the save.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpireItem.h"
#include "Client/SpireScene/SpireScene.h"
#include "Client/Support/StripTouches.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;
using striptouches::stripCard;

namespace {

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

class SpireSceneTest : public ActScreensTest {
protected:
    // A capacity of 110; the lent card's slot 9001 lies above it.
    SpireSceneTest() {
        logic().setBagExtend(60);
        auto lent = std::make_shared<CardData>();
        lent->m_slot = 9001;
        lent->m_cardIndex = 2003;
        lent->m_star = 3;
        lent->m_level = 7;
        lent->m_stamina = 3;
        // The fixture keeps the reference, because the tower is handed a bare pointer to this
        // card.
        m_friend = CardManager::CreateCreCardByData(lent, false, false);
    }

    // The tower is pushed and run for a frame before it gets its team, floor 4 and a force limit
    // of 50. The strip has loaded nothing when this returns, so a test that needs strip cards
    // calls loadStrip next. The result is null if another scene is running.
    SpireScene* showTower(const std::map<int, int>& slots, const std::string& owner = "Odo") {
        // Over a scene of its own, as the entry screen pushes it.
        Director::getInstance()->replaceScene(Scene::create());
        frames(1);
        Director::getInstance()->pushScene(SpireScene::scene());
        frames(1);
        SpireScene* tower = running<SpireScene>();
        if (tower) tower->setSpire(m_friend.get(), slots, "r&uid=x", owner, 4, 50);
        return tower;
    }
    // Frames until the strip has loaded every owned card.
    void loadStrip(SpireScene* tower) {
        // The bound ends the wait if loading never finishes, so the test fails on its expectations
        // instead of hanging.
        for (int k = 0; k < 1000 && tower->isLoading(); ++k) frames(1);
    }
    // Spire slots count from 1 and the list from 0, so element 0 is slot 1. An empty slot reads as
    // -1.
    static std::vector<int> team(SpireScene* tower) {
        std::vector<int> slots;
        for (int s = 1; s <= SpireScene::kSlots; ++s) slots.push_back(tower->getSlot(s)->getCardSlot());
        return slots;
    }
    static void press(const Point& start, const std::vector<Point>& through) {
        striptouches::press(start, through);
    }
    // Goes from the middle of a node straight to the point, which is enough for slots; strip cards
    // need the longer path below.
    static void press(Node* from, const Point& to) { press(middleOf(from), {to}); }
    // A strip card is picked up while the finger is still on it: from near
    // its lower left corner up and right across it, then on to the point.
    static void pressFromStrip(CreatureCard* card, const Point& to) {
        // This leaves the helper and not the test, so a missing card is reported here and the test
        // goes on without the drag.
        ASSERT_TRUE(card);
        const Rect box = card->getBoundingBox();
        // The bounding box is in the parent's space, so it is the parent that converts it to world
        // space.
        const Point corner = card->getParent()->convertToWorldSpace(box.origin) + Point(8, 8);
        press(corner, {corner + Point(70, 60), to});
    }

    // Outlives each tower a test opens, including the second one in tests that show two.
    RefPtr<CreatureCard> m_friend;
};

TEST_F(SpireSceneTest, TheHandedInTeamFillsTheSlotsAndTheForceCountsOwnCardsOnly) {
    // One entry for each kind: owned, lent, no longer owned, empty, and a spire slot beyond the
    // eight.
    SpireScene* tower = showTower({{1, 101}, {2, 9001}, {3, 77}, {4, -1}, {9, 102}});
    ASSERT_TRUE(tower);
    EXPECT_EQ(tower->getStepLabel()->getString(), text("SpireStep1") + "4" + text("SpireStep2"));
    EXPECT_EQ(team(tower), (std::vector<int>{101, 9001, -1, -1, -1, -1, -1, -1}))
        << "a sold card and a slot outside 1-8 leave nothing";
    EXPECT_TRUE(tower->getSlot(2)->isFriend());
    EXPECT_FALSE(tower->getSlot(2)->getForceLabel()->isVisible()) << "the friend shows no battle point";
    // The pips stay hidden as well, since the lent card's stamina plays no part here.
    EXPECT_FALSE(tower->getSlot(2)->getStaminaBack(1)->isVisible());
    EXPECT_EQ(tower->getFriendSlot()->getCardSlot(), 9001);
    EXPECT_EQ(tower->getFriendLabel()->getString(), "Odo");
    EXPECT_TRUE(tower->getFriendCaption()->isVisible());
    EXPECT_EQ(tower->getForceLabel()->getString(),
              text("SpireForce") + std::to_string(card(101)->getBattlePoint()) + "/50");
    // The three owned cards against the capacity; the lent card is not counted.
    EXPECT_EQ(tower->getCardsNumLabel()->getString(), "3/110");

    // The lent card is still handed over here, but without an owner's name the tower shows no
    // friend at all.
    SpireScene* alone = showTower({{1, 101}}, "");
    EXPECT_FALSE(alone->getFriendLabel()->isVisible());
    EXPECT_FALSE(alone->getFriendSlot()->holdsCard());
}

TEST_F(SpireSceneTest, StaminaPipsFollowStarsAndAnExhaustedHeadIsTinted) {
    // Changed before the tower opens, because the slots are filled from the card data at that
    // moment.
    card(101)->m_star = 4;
    card(101)->m_stamina = 2;
    card(102)->m_stamina = 0;
    SpireScene* tower = showTower({{1, 101}, {2, 102}});
    SpireItem* slot = tower->getSlot(1);
    for (int k = 1; k <= SpireItem::kPips; ++k) {
        // The backs show the stars and the pips the stamina left: four stars with a stamina of 2
        // give backs 1 to 4 and pips 1 and 2.
        EXPECT_EQ(slot->getStaminaBack(k)->isVisible(), k <= 4) << k;
        EXPECT_EQ(slot->getStaminaPip(k)->isVisible(), k <= 2) << k;
    }
    EXPECT_EQ(slot->getHead()->getColor(), (Color3B{255, 255, 255}));
    EXPECT_EQ(tower->getSlot(2)->getHead()->getColor(), (Color3B{150, 50, 50}));
}

TEST_F(SpireSceneTest, TheStripLoadsOneCardAFrameAndMarksTheTeam) {
    SpireScene* tower = showTower({{1, 102}});
    // The hand-over alone puts nothing in the strip; loading starts with the next frame.
    EXPECT_TRUE(tower->getStrip().empty());
    frames(1);
    EXPECT_EQ(tower->getStrip().size(), 1u);
    frames(1);
    EXPECT_EQ(tower->getStrip().size(), 2u);
    loadStrip(tower);
    ASSERT_EQ(tower->getStrip().size(), 3u);
    // The mark exists exactly for cards in the team, so its pointer answers whether a card is
    // placed.
    for (const MenuCard& entry : tower->getStrip())
        EXPECT_EQ(entry.m_chosenMark != nullptr, entry.m_card->getCardData()->m_slot == 102);
    EXPECT_GT(tower->getStripView()->getContentSize().width, 0);

    // A card sold meanwhile leaves the strip when it is rebuilt.
    logic().GetCardManager()->MoveLocalCard(103);
    // The rebuild loads frame by frame again, so the count can be checked only after another wait.
    tower->updateCardsScrollView();
    loadStrip(tower);
    EXPECT_EQ(tower->getStrip().size(), 2u);
    EXPECT_FALSE(stripCard(tower, 103));
}

TEST_F(SpireSceneTest, DragsReplaceSwapAndRemoveSlotCards) {
    SpireScene* tower = showTower({{1, 101}, {2, 102}});
    // The first drag starts on a strip card, which does not exist until it has been loaded.
    loadStrip(tower);

    // A card from the strip has no slot to give in exchange, so 101 drops out. Between two slots,
    // as in the next step, the cards trade places instead.
    pressFromStrip(stripCard(tower, 103), middleOf(tower->getSlot(1)));
    EXPECT_EQ(team(tower), (std::vector<int>{103, 102, -1, -1, -1, -1, -1, -1}))
        << "the occupant leaves the team";

    press(tower->getSlot(1), middleOf(tower->getSlot(2)));
    EXPECT_EQ(team(tower), (std::vector<int>{102, 103, -1, -1, -1, -1, -1, -1})) << "two slots swap";

    press(tower->getSlot(2), middleOf(tower->getSlot(5)));
    EXPECT_EQ(team(tower), (std::vector<int>{102, -1, -1, -1, 103, -1, -1, -1})) << "onto an empty slot";

    // This point lies on no slot, and letting go there takes the card out of the team.
    press(tower->getSlot(5), Point(480, 600));
    EXPECT_EQ(team(tower), (std::vector<int>{102, -1, -1, -1, -1, -1, -1, -1})) << "dragged out";
    EXPECT_EQ(tower->getForceLabel()->getString(),
              text("SpireForce") + std::to_string(card(102)->getBattlePoint()) + "/50");
}

TEST_F(SpireSceneTest, TappingAStripCardOffersEquipOrUnequip) {
    SpireScene* tower = showTower({{1, 101}});
    loadStrip(tower);
    tap(stripCard(tower, 101));
    EXPECT_TRUE(tower->getCardInfo()->isVisible());
    // Acts on the card last touched, so a touch has to come first. For a card in the team it
    // unequips, for one outside it equips.
    tower->cardBeTouchedOK();
    EXPECT_FALSE(tower->getSlot(1)->holdsCard()) << "unequipped";

    // Slot 1 was freed just before, so the first free slot is that one again.
    tower->cardBeTouched(stripCard(tower, 103));
    tower->cardBeTouchedOK();
    EXPECT_EQ(tower->getSlot(1)->getCardSlot(), 103) << "equipped into the first free slot";
}

TEST_F(SpireSceneTest, WithEverySlotFullAStripCardOutsideTheTeamShowsDetailsOnly) {
    std::map<int, int> full;
    for (int s = 1; s <= SpireScene::kSlots; ++s) {
        auto copy = std::make_shared<CardData>(*card(101));
        // Each copy gets a slot of its own, 91 to 98, so the team is eight different cards and not
        // one card eight times.
        copy->m_slot = 90 + s;
        logic().GetCardManager()->AddLocalCard(copy);
        full[s] = copy->m_slot;
    }
    SpireScene* tower = showTower(full);
    loadStrip(tower);
    tower->cardBeTouched(stripCard(tower, 103));
    EXPECT_TRUE(tower->getCardInfo()->isVisible());
    // There is no free slot to equip into, so the popup has nothing to offer and hides its button.
    EXPECT_FALSE(tower->getCardInfo()->getOKAction()) << "no action";
    EXPECT_FALSE(tower->getCardInfo()->getBtnOk()->isVisible());
    tower->getCardInfo()->_onHide();
    // Slot 95 is the card in spire slot 5. Removing a card needs no free slot, so a full team
    // still gets the action.
    tower->cardBeTouched(stripCard(tower, 95));
    EXPECT_EQ(tower->getCardInfo()->getOkLabel()->getString(), text("UnEquip"));
}

TEST_F(SpireSceneTest, AMoveLowOnTheStripScrollsItAndAVerticalOneStopsItBothPickUpTheCard) {
    // Each first step just passes one threshold: 20 is more than 8 sideways, 90 more than 80
    // upwards. The flag tells whether the strip may still scroll at that point.
    const struct {
        const char* name;
        Point firstStep;
        bool stripTakesTouches;
    } cases[] = {
        {"sideways by more than 8", Point(20, 0), true},
        {"up by more than 80", Point(0, 90), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpireScene* tower = showTower({});
        loadStrip(tower);
        CreatureCard* strip = stripCard(tower, 102);
        ASSERT_TRUE(strip);
        const Point corner =
            strip->getParent()->convertToWorldSpace(strip->getBoundingBox().origin) + Point(8, 8);
        TouchDispatcher* touches = TouchDispatcher::getInstance();
        touches->touchBegan(0, corner);
        // Moved in ten small steps like a real finger: the sideways case passes 8 at the fifth
        // step with 10, the upward one passes 80 at the ninth with 81.
        for (int k = 1; k <= 10; ++k) touches->touchMoved(0, corner + c.firstStep * (k / 10.0f));
        EXPECT_EQ(tower->getStripView()->isTouchEnabled(), c.stripTakesTouches);
        const Point target = middleOf(tower->getSlot(3));
        const Point from = corner + c.firstStep;
        // The second leg starts where the first ended, so the finger never jumps and both cases
        // reach slot 3 in one touch.
        for (int k = 1; k <= 10; ++k) touches->touchMoved(0, from + (target - from) * (k / 10.0f));
        touches->touchEnded(0, target);
        // Scrolling was switched off during the upward drag; left off, the strip would stay dead
        // for later touches.
        EXPECT_TRUE(tower->getStripView()->isTouchEnabled()) << "given back at the end";
        EXPECT_EQ(tower->getSlot(3)->getCardSlot(), 102) << "picked up and dropped";
    }
}

TEST_F(SpireSceneTest, FiveHundredCardsLoadOneAFrame) {
    // With the three cards already owned this makes 500. Their slots start at 1000, clear of both
    // 101 to 103 and the lent 9001.
    for (int k = 0; k < 497; ++k) {
        auto copy = std::make_shared<CardData>(*card(103));
        copy->m_slot = 1000 + k;
        logic().GetCardManager()->AddLocalCard(copy);
    }
    SpireScene* tower = showTower({{1, 101}});
    // Measured instead of assumed, so the check counts just the cards added by the next hundred
    // frames.
    const size_t first = tower->getStrip().size();
    frames(100);
    EXPECT_EQ(tower->getStrip().size(), first + 100);
    EXPECT_TRUE(tower->isLoading());
    frames(400);
    EXPECT_EQ(tower->getStrip().size(), 500u);
    // The last card and the end of loading are a frame apart: the strip holds all 500 before it
    // stops reporting that it loads.
    frames(1);
    EXPECT_FALSE(tower->isLoading());
    const float width = tower->getStrip().front().m_card->getContentSize().width;
    // The step from card to card is cut to a whole number before it is multiplied. A width of 105
    // would give a step of 94 and a strip of 47000, not 47250.
    EXPECT_EQ(tower->getStripView()->getContentSize().width, 500 * static_cast<int>(0.9f * width));
    EXPECT_EQ(tower->getStripView()->getViewSize().width, 886) << "the view stops growing";
}

TEST_F(SpireSceneTest, RefillCostsTwentyDiamondsPerExhaustedCard) {
    // Two exhausted cards at 20 each make the 40 in the question. The lent card in slot 3 adds
    // nothing to the price.
    card(101)->m_stamina = 0;
    card(102)->m_stamina = 0;
    SpireScene* tower = showTower({{1, 101}, {2, 102}, {3, 9001}});
    tap(tower->getAddStaminaButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(),
              text("SpireAddStamina1") + "40" + text("SpireAddStamina2"));

    // The answer is queued before the OK tap, because it is that tap and not the first button that
    // sends the request.
    server().addAnswer(gameUrl("addStamina", "CardService.asmx"), answer("addStamina.xml"));
    tap(confirmations().front()->getOkButton());
    frames(2);
    // All eight slots are sent, empty ones as -1, and the lent card goes along although it is not
    // paid for.
    EXPECT_EQ(bodiesOf("addStamina", "CardService.asmx"),
              std::vector<std::string>{"uid=u7&spireslot1=101&spireslot2=102&spireslot3=9001&spireslot4=-1&"
                                       "spireslot5=-1&spireslot6=-1&spireslot7=-1&spireslot8=-1"});
    // The hero starts with 100, less the 40.
    EXPECT_EQ(hero().m_diamond, 60);
    EXPECT_EQ(card(101)->m_stamina, card(101)->m_star);
    // The slot has to be redrawn after the refill, or the head would stay red although the card is
    // rested.
    EXPECT_EQ(tower->getSlot(1)->getHead()->getColor(), (Color3B{255, 255, 255}));
}

TEST_F(SpireSceneTest, RefillWithoutExhaustedCardsOnlyTellsSo) {
    // A stamina of 1 already counts as not exhausted, so there is nothing to pay for and no
    // question is asked.
    card(101)->m_stamina = 1;
    SpireScene* tower = showTower({{1, 101}});
    tap(tower->getAddStaminaButton());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("SpireAddStamina3")});
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(SpireSceneTest, TooFewDiamondsOffersTheShop) {
    card(101)->m_stamina = 0;
    SpireScene* tower = showTower({{1, 101}});
    tap(tower->getAddStaminaButton());
    // Here the result 1 means that the diamonds do not suffice; whether they do is settled by the
    // answer and not before the question.
    server().addAnswer(gameUrl("addStamina", "CardService.asmx"), "<R><result>1</result></R>");
    tap(confirmations().front()->getOkButton());
    frames(2);
    // The first question is gone and the offer has taken its place, so the next tap on OK opens
    // the shop.
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(), text("DiamendNotEnough"));
    EXPECT_EQ(hero().m_diamond, 100) << "nothing charged";
    tap(confirmations().front()->getOkButton());
    frames(2);
    EXPECT_TRUE(running<ShopScene>());
}

TEST_F(SpireSceneTest, ReadySavesTheTeamAndCloses) {
    // Slot 1 is left empty on purpose: the save has to send it as -1 and keep 102 in slot 2
    // instead of moving the team up.
    SpireScene* tower = showTower({{2, 102}, {3, 9001}});
    server().addAnswer(gameUrl("setSpire", "CardService.asmx"), answer("setSpire.xml"));
    // Empties the list of sounds, so that the first one read below belongs to the tap.
    takeEffects();
    tap(tower->getReadyButton());
    frames(2);
    EXPECT_EQ(bodiesOf("setSpire", "CardService.asmx"),
              std::vector<std::string>{"uid=u7&spireslot1=-1&spireslot2=102&spireslot3=9001&spireslot4=-1&"
                                       "spireslot5=-1&spireslot6=-1&spireslot7=-1&spireslot8=-1"});
    EXPECT_EQ(takeEffects().front(), "soundeff/soundeff_0001.mp3");
    EXPECT_FALSE(running<SpireScene>()) << "popped";
}

// An exhausted own card's head is drawn tinted red; a rested one of the
// same creature as it is.
TEST_F(SpireSceneTest, AnExhaustedHeadIsDrawnRed) {
    auto rested = std::make_shared<CardData>(*card(102));
    rested->m_slot = 104;
    // Set outright, so the comparison does not depend on the stamina the copied card came with.
    rested->m_stamina = 1;
    logic().GetCardManager()->AddLocalCard(rested);
    card(102)->m_stamina = 0;
    SpireScene* tower = showTower({{1, 104}, {2, 102}});
    // The strip adds cards for several frames; waiting for it means the picture is taken of a
    // finished screen.
    loadStrip(tower);
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "spire-tower.png"));
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // A corner of the head, outside its star frame.
    auto corner = [&](Sprite* head) {
        // Both heads are read at the same inner point, so with one creature in both slots the tint
        // is the sole difference.
        Point at = head->convertToWorldSpace(Point(4, 4));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Color4B plain = corner(tower->getSlot(1)->getHead());
    const Color4B tinted = corner(tower->getSlot(2)->getHead());
    // A red of 200 would become 117, while green and blue of 200 would fall to 39.
    EXPECT_NEAR(tinted.r, plain.r * 150 / 255, 2);
    EXPECT_NEAR(tinted.g, plain.g * 50 / 255, 2);
    EXPECT_NEAR(tinted.b, plain.b * 50 / 255, 2);
    // Without a bright enough pixel the three checks prove nothing, since black stays black under
    // any tint.
    EXPECT_GT(plain.g, 60);
    director->setDrawsFrames(false);
}

}  // namespace
