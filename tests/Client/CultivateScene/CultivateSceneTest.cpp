// The card training screen as the player uses it: the state each answer
// brings, cards dragged onto and off the places, the free and the paid
// start, a bought place, cancelling, closing with unsaved places and
// collecting a finished training.
#include <gtest/gtest.h>

#include <vector>

#include "Battle/Role.h"
#include "Client/ActScene/ActScreensTest.h"
#include "Client/BattleScene/CardBodyUI.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CultivateScene/CultivateItem.h"
#include "Client/CultivateScene/CultivateReward.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/CultivateScene/LootScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/Support/StripTouches.h"
#include "Model/CardData.h"
#include "Model/GameRes.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;
using striptouches::press;
using striptouches::stripCard;

namespace {

// The page that answers the training calls. It goes to gameUrl and bodiesOf alike, so that an
// answer and the request looked up belong to the same address.
constexpr const char* kService = "CardService.asmx";

std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

class CultivateSceneTest : public ActScreensTest {
protected:
    // A getCultivate answer with result 0.
    static std::string training(int places, const std::string& startTime, int isClear = 0, int beLoot = 0,
                                int type = 1) {
        // An empty start time means that no training runs. The defaults describe a free training
        // that was neither cleared nor raided.
        return "<R><result>0</result><cultivateNum>" + std::to_string(places) + "</cultivateNum><startTime>" +
               startTime + "</startTime><isClear>" + std::to_string(isClear) + "</isClear><beLoot>" +
               std::to_string(beLoot) + "</beLoot><type>" + std::to_string(type) + "</type></R>";
    }

    // Pushed over a scene of its own, as the hub pushes it, once its
    // state answer has arrived.
    CultivateScene* showTraining(const std::string& state,
                                 const std::vector<int>& record = {-1, -1, -1, -1}) {
        // The record has to be in place before the scene is created, because the screen fills its
        // places from it. -1 marks an empty place.
        logic().trainingRecord() = record;
        fresh().addAnswer(gameUrl("getCultivate", kService), state);
        // The plain scene below gives the stack something to return to when the training screen is
        // closed, so a test can tell that it left.
        Director::getInstance()->replaceScene(Scene::create());
        frames(1);
        Director::getInstance()->pushScene(CultivateScene::scene());
        frames(2);
        // Throws away the sounds of opening, so that a test sees what its own taps play. The
        // result is null if the screen is not the running one.
        takeEffects();
        return running<CultivateScene>();
    }
    void loadStrip(CultivateScene* screen) {
        // The card strip loads over several frames. A test that looks up or drags a strip card has
        // to call this first, and the limit of ten frames keeps a stuck load from hanging it.
        for (int k = 0; k < 10 && screen->isLoading(); ++k) frames(1);
    }
    // Returns a copy, so a comparison works on the record as it was at the call.
    std::vector<int> record() { return logic().trainingRecord(); }

    // A strip card is picked up by a move straight up off it.
    static void pressFromStrip(CreatureCard* card, const Point& to) {
        // This ends the helper but not the calling test, which goes on and fails at its next check
        // of the record.
        ASSERT_TRUE(card);
        // A point just inside the card's lower left corner, turned from the strip's coordinates
        // into world coordinates, which is what a touch uses.
        const Point corner =
            card->getParent()->convertToWorldSpace(card->getBoundingBox().origin) + Point(20, 8);
        // The first move goes 100 straight up, which takes the card out of the strip. The second
        // carries it to the target.
        press(corner, {corner + Point(0, 100), to});
    }
    void answerAndTap(const std::string& method, const std::string& body, Node* button) {
        // The answer is queued before the tap, since the tap sends the request. The frames after
        // it deliver the answer and let the screen react.
        server().addAnswer(gameUrl(method, kService), body);
        tap(button);
        frames(2);
    }
};

TEST_F(CultivateSceneTest, TheStartTimeDecidesTheStateAndTheTimeLeft) {
    // A training lasts 240 minutes. After 239 one minute is left, and at exactly 240 it can be
    // collected. A cleared one counts as idle despite its start time. A start 30 minutes ahead
    // shows 240 and not 270, as the time left is held to the full length.
    const struct {
        const char* name;
        long minutesAgo;
        int isClear;
        const char* caption;
        bool start, cancel, collect;
        std::string timeLeft;
    } cases[] = {
        {"3 h 59 min", 239, 0, "Cultivate14", false, true, false, "1"},
        {"4 h", 240, 0, "Cultivate12", false, false, true, ""},
        {"a day", 24 * 60 + 10, 0, "Cultivate12", false, false, true, ""},
        {"cleared", 30, 1, "Cultivate6", true, false, false, ""},
        {"ahead of the clock", -30, 0, "Cultivate14", false, true, false, "240"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CultivateScene* screen = showTraining(training(4, minutesAgo(c.minutesAgo), c.isClear));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->getStateLabel()->getString(), text(c.caption));
        EXPECT_EQ(screen->getStartButton()->isVisible(), c.start);
        // The start and cancel buttons are shown or hidden, whereas the paid start and collect
        // buttons are enabled or disabled, so the two pairs are checked differently.
        EXPECT_EQ(screen->getPaidStartButton()->isEnabled(), c.start);
        EXPECT_EQ(screen->getCancelButton()->isVisible(), c.cancel);
        EXPECT_EQ(screen->getCollectButton()->isEnabled(), c.collect);
        // The stamp marks a training that is running or done. An idle screen has none.
        EXPECT_EQ(screen->getStamp()->isVisible(), !c.start);
        EXPECT_EQ(screen->getTimeLabel()->isVisible(), !c.timeLeft.empty());
        // An empty expected string stands for a hidden label, whose text is then of no interest.
        if (!c.timeLeft.empty())
            EXPECT_EQ(screen->getTimeLabel()->getString(),
                      text("Cultivate1") + c.timeLeft + text("Cultivate2"));
    }
}

TEST_F(CultivateSceneTest, GainsFollowTheProgressTheKindAndARaid) {
    // At level 10 the role's full gain in a free training is 3000, which the rows below start
    // from.
    hero().m_level = 10;
    // Half way through a raided training the place gets 60 x 0.5 x 0.7 = 21 and the role 3000 x
    // 0.5 x 0.7 = 1050. Progress is held between 0 and 1: 300 minutes count as done, and a start
    // in the future counts as no progress.
    const struct {
        const char* name;
        long minutesAgo;
        int beLoot, type;
        std::string place, role;
    } cases[] = {
        // trunc(60 x p x 0.7) and trunc(3000 x p x 0.7).
        {"raided, half way", 120, 1, 1, "+21", "+1050"},
        {"raided, done", 300, 1, 1, "+42", "+2100"},
        {"paid, done", 240, 0, 2, "+300", "+8000"},
        {"ahead of the clock", -60, 0, 1, "+0", "+0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CultivateScene* screen =
            showTraining(training(4, minutesAgo(c.minutesAgo), 0, c.beLoot, c.type), {101, -1, -1, -1});
        EXPECT_EQ(screen->getPlace(1)->getExpLabel()->getString(), c.place);
        EXPECT_EQ(screen->getRoleExp()->getString(), c.role);
        EXPECT_TRUE(screen->getRoleExp()->isVisible());
        // Rings are told apart by the frame they display: during a training it is the training
        // ring.
        EXPECT_TRUE(screen->getRing()->isFrameDisplayed(findFrame(CultivateItem::kTrainingRing)));
        EXPECT_FALSE(screen->getPlace(2)->getHead()->isVisible()) << "an empty place";
    }
}

TEST_F(CultivateSceneTest, PlacesBeyondTheUnlockedCountAreLocked) {
    // Two places are open, yet the record has card 103 in the third. The card is hidden there and
    // stays in the record.
    CultivateScene* screen = showTraining(training(2, "", 0), {101, -1, 103, -1});
    EXPECT_FALSE(screen->getPlace(2)->isLocked());
    EXPECT_TRUE(screen->getPlace(3)->isLocked());
    EXPECT_TRUE(screen->getPlace(3)->getLock()->isVisible());
    EXPECT_FALSE(screen->getPlace(3)->getHead()->isVisible()) << "a locked place hides its card";
    EXPECT_TRUE(screen->getPlace(1)->getHead()->isVisible());
    EXPECT_FALSE(screen->getPlace(1)->getExpLabel()->isVisible()) << "idle: no gain shown";

    showTraining(training(9, ""));
    // The screen is fetched again because showTraining has built a new one, and the old pointer no
    // longer belongs to the running scene.
    EXPECT_FALSE(running<CultivateScene>()->getPlace(4)->isLocked()) << "more than four opens all four";
}

TEST_F(CultivateSceneTest, AnEmptyRecordIsPaddedToFourPlaces) {
    // Set up by hand, since showTraining would write a record of four entries. Here the screen
    // itself has to fill the missing places with -1 before it reads them.
    logic().trainingRecord().clear();
    fresh().addAnswer(gameUrl("getCultivate", kService), training(4, ""));
    Director::getInstance()->replaceScene(CultivateScene::scene());
    frames(2);
    ASSERT_TRUE(running<CultivateScene>());
    EXPECT_EQ(logic().getCultivateSlots(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_FALSE(running<CultivateScene>()->getPlace(1)->getHead()->isVisible());
}

TEST_F(CultivateSceneTest, CardsAreDraggedOntoAndOffThePlaces) {
    CultivateScene* screen = showTraining(training(2, ""));
    loadStrip(screen);
    pressFromStrip(stripCard(screen, 102), middleOf(screen->getPlace(1)));
    // The record changes as soon as the card is dropped. Nothing has been sent to the server by
    // then.
    EXPECT_EQ(record(), (std::vector<int>{102, -1, -1, -1}));
    EXPECT_TRUE(screen->getPlace(1)->getHead()->isVisible());
    EXPECT_TRUE(stripCard(screen, 102)->getChildrenCount() > 0) << "the strip marks the card";

    // The card still lies in the strip after being placed and can be dragged again. Dropping it on
    // the second place has to empty the first, or it would train twice.
    pressFromStrip(stripCard(screen, 102), middleOf(screen->getPlace(2)));
    EXPECT_EQ(record(), (std::vector<int>{-1, 102, -1, -1})) << "a card trains in one place only";

    // This drag starts at a place and not in the strip. The target lies outside the places, so the
    // card is taken off.
    press(middleOf(screen->getPlace(2)), {Point(480, 620)});
    EXPECT_EQ(record(), (std::vector<int>{-1, -1, -1, -1})) << "dragged out of the places";

    // With two places open the third is locked. The drop leaves the record alone and offers the
    // place for sale instead.
    pressFromStrip(stripCard(screen, 103), middleOf(screen->getPlace(3)));
    EXPECT_EQ(record(), (std::vector<int>{-1, -1, -1, -1})) << "a locked place takes no card";
    ASSERT_EQ(confirmations().size(), 1u);
    // The text is put together from the price, 200, and the number of the place, 3.
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(),
              text("Cultivate9") + "200" + text("Cultivate10") + "3" + text("Cultivate11"));
}

TEST_F(CultivateSceneTest, ABoughtPlaceOpensAndTooFewDiamondsLeadToTheShop) {
    CultivateScene* screen = showTraining(training(2, ""), {101, -1, 103, -1});
    // A plain tap on a locked place brings up the same offer as dropping a card on it.
    tap(screen->getPlace(3));
    ASSERT_EQ(confirmations().size(), 1u);
    answerAndTap("buyCultivate", answer("buyCultivate.xml"), confirmations().front()->getOkButton());
    // The request names no place, just the user. The screen then opens the next one in order.
    EXPECT_EQ(bodiesOf("buyCultivate", kService), std::vector<std::string>{"uid=u7"});
    // The new balance comes with the answer, and the label has to follow it.
    EXPECT_EQ(hero().m_diamond, 0);
    EXPECT_EQ(screen->getDiamondLabel()->getString(), "0");
    EXPECT_EQ(screen->getUnlockedPlaces(), 3);
    EXPECT_FALSE(screen->getPlace(3)->isLocked());
    EXPECT_TRUE(screen->getPlace(3)->getHead()->isVisible()) << "its recorded card shows";
    EXPECT_EQ(takeEffects().back(), "soundeff/soundeff_0008.mp3");

    tap(screen->getPlace(4));
    ASSERT_EQ(confirmations().size(), 1u);
    // The fourth place costs 400, twice the price of the third.
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(),
              text("Cultivate9") + "400" + text("Cultivate10") + "4" + text("Cultivate11"));
    // Starts over with the answers, so that the earlier successful purchase is not replayed for
    // the second request.
    fresh();
    answerAndTap("buyCultivate", "<R><result>1</result></R>", confirmations().front()->getOkButton());
    // The price box is gone, and the single box left is the offer to go to the shop, which result
    // 1 brings up.
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(), text("DiamendNotEnough"));
    tap(confirmations().front()->getOkButton());
    frames(2);
    EXPECT_TRUE(running<ShopScene>());
}

TEST_F(CultivateSceneTest, TheFreeStartSendsThePlacesAndRunsTheTraining) {
    // Starting values that differ from the answer's 35 and 4200, so the checks below show that
    // both were taken over.
    hero().m_coupon = 9;
    hero().m_money = 700;
    CultivateScene* screen = showTraining(training(4, ""), {101, -1, 103, -1});
    answerAndTap("beginCultivate", answer("beginCultivate.xml"), screen->getStartButton());
    // Empty places are sent as -1, so the card in the third place keeps its position.
    EXPECT_EQ(bodiesOf("beginCultivate", kService),
              std::vector<std::string>{"uid=u7&type=1&slot1=101&slot2=-1&slot3=103&slot4=-1"});
    EXPECT_EQ(hero().m_coupon, 35);
    EXPECT_EQ(hero().m_money, 4200);
    EXPECT_EQ(screen->getGoldLabel()->getString(), "4200");
    EXPECT_EQ(screen->getStateLabel()->getString(), text("Cultivate14"));
    // A training that has just begun has its full 240 minutes left, and with no progress the gain
    // shows as +0.
    EXPECT_EQ(screen->getTimeLabel()->getString(), text("Cultivate1") + "240" + text("Cultivate2"));
    EXPECT_TRUE(screen->getStamp()->isFrameDisplayed(findFrame("ul_yinzhang3.png")));
    EXPECT_EQ(screen->getPlace(1)->getExpLabel()->getString(), "+0");
    EXPECT_TRUE(screen->getPlace(1)->getExpLabel()->isVisible());
    // The strip has to be loaded before its card can be looked up. Its body is darkened while a
    // training runs.
    loadStrip(screen);
    EXPECT_EQ(stripCard(screen, 102)->GetBody()->getColor(), (Color3B{50, 50, 50})) << "the strip darkens";

    // Balances that are missing or no number stay as they are.
    CultivateScene* again = showTraining(training(4, ""), {101, -1, -1, -1});
    // The coupon is no number and the money is missing altogether. The start still succeeds, and
    // both balances keep what the first answer brought.
    answerAndTap("beginCultivate", "<R><result>0</result><coupon>lots</coupon></R>", again->getStartButton());
    EXPECT_EQ(hero().m_coupon, 35);
    EXPECT_EQ(hero().m_money, 4200);
}

TEST_F(CultivateSceneTest, RefusedStartsAndCollectsOnlyTellWhy) {
    const struct {
        const char* method;
        int result;
        const char* hint;
    } cases[] = {
        {"beginCultivate", 1, "CultivateHint3"},
        {"beginCultivate", 2, "CultivateHint4"},
        {"finishCultivate", 1, "CultivateHint1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        // Collecting needs a finished training, so that case starts 300 minutes ago. The two
        // starts need an idle screen, which an empty start time gives.
        const bool collect = std::string(c.method) == "finishCultivate";
        CultivateScene* screen = showTraining(training(4, collect ? minutesAgo(300) : ""), {101, -1, -1, -1});
        answerAndTap(c.method, "<R><result>" + std::to_string(c.result) + "</result></R>",
                     collect ? screen->getCollectButton() : screen->getStartButton());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{text(c.hint)});
        // The cards stay in their places after a refusal, so the player can try again without
        // placing them anew.
        EXPECT_EQ(record(), (std::vector<int>{101, -1, -1, -1}));
        EXPECT_FALSE(screen->getReward()->isVisible());
    }
}

TEST_F(CultivateSceneTest, ThePaidPriceGrowsWithLevelAndCardsAndOnlyItsOkChoosesIt) {
    // Role level 20 and three placed cards make a price of 350.
    hero().m_level = 20;
    CultivateScene* screen = showTraining(training(4, ""), {101, 102, 103, -1});
    tap(screen->getPaidStartButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(),
              text("Cultivate17") + "350" + text("Cultivate18"));
    // The kind must not change when the box opens. If it did, declining the box would leave the
    // paid kind chosen for a later start.
    EXPECT_EQ(screen->getTrainingType(), 1) << "not chosen before the OK";
    answerAndTap("beginCultivate", answer("beginCultivate.xml"), confirmations().front()->getOkButton());
    // The kind goes out as type=2, chosen by the OK that also sent the request.
    EXPECT_EQ(bodiesOf("beginCultivate", kService),
              std::vector<std::string>{"uid=u7&type=2&slot1=101&slot2=102&slot3=103&slot4=-1"});
}

TEST_F(CultivateSceneTest, ClosingWithPlacedCardsOffersTheFreeStart) {
    // The record is empty when the screen opens, so the card placed below is a change that closing
    // has to ask about.
    CultivateScene* screen = showTraining(training(4, ""));
    loadStrip(screen);
    pressFromStrip(stripCard(screen, 101), middleOf(screen->getPlace(1)));
    // The paid price box declined leaves the free kind.
    tap(screen->getPaidStartButton());
    // Declines the paid start. The frame after it lets the box go, so that the next box is the
    // only one found.
    tap(confirmations().front()->getCancelButton());
    frames(1);
    // With an unsaved card in place, closing asks first and the screen stays open.
    tap(screen->getCloseButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(), text("CultivateHint2"));
    server().addAnswer(gameUrl("beginCultivate", kService), answer("beginCultivate.xml"));
    tap(confirmations().front()->getOkButton());
    frames(2);
    // type=1 shows that the declined paid start left no trace in the request.
    EXPECT_EQ(bodiesOf("beginCultivate", kService),
              std::vector<std::string>{"uid=u7&type=1&slot1=101&slot2=-1&slot3=-1&slot4=-1"});
    EXPECT_FALSE(running<CultivateScene>()) << "left at once";
    // The flag that marks the screen as open has to fall with it, even though it left by way of
    // the start request.
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Training));
}

TEST_F(CultivateSceneTest, ClosingUnchangedLeavesAndTheLootButtonPushesTheLootScreen) {
    // The card was recorded before the screen opened. It counts as saved, so closing has nothing
    // to ask.
    CultivateScene* screen = showTraining(training(4, ""), {101, -1, -1, -1});
    tap(screen->getLootButton());
    frames(2);
    EXPECT_TRUE(running<LootScene>());
    Director::getInstance()->popScene();
    frames(1);
    // The loot screen was pushed on top, so popping it brings back the same training screen with
    // its state.
    ASSERT_EQ(running<CultivateScene>(), screen);
    takeEffects();
    tap(screen->getCloseButton());
    frames(1);
    EXPECT_TRUE(confirmations().empty());
    EXPECT_EQ(takeEffects(), std::vector<std::string>{"soundeff/soundeff_0001.mp3"});
    EXPECT_FALSE(running<CultivateScene>());
}

TEST_F(CultivateSceneTest, CancellingEmptiesThePlaces) {
    // Started 30 minutes ago, the training is still running, which is the state that shows the
    // cancel button.
    CultivateScene* screen = showTraining(training(4, minutesAgo(30)), {101, 102, -1, -1});
    tap(screen->getCancelButton());
    ASSERT_EQ(confirmations().size(), 1u);
    EXPECT_EQ(confirmations().front()->getMessageLabel()->getString(), text("Cultivate15"));
    answerAndTap("cancelCultivate", answer("cancelCultivate.xml"), confirmations().front()->getOkButton());
    // The places are emptied after the server has accepted. The idle screen then shows no heads
    // and no gain for the role.
    EXPECT_EQ(record(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_TRUE(screen->getStartButton()->isVisible());
    EXPECT_FALSE(screen->getPlace(1)->getHead()->isVisible());
    EXPECT_FALSE(screen->getRoleExp()->isVisible());
}

TEST_F(CultivateSceneTest, CollectingShowsTheOldValuesThenUpdatesTheRecords) {
    // Values that differ from those in the answer, so it can be told which of the two the popup
    // starts from.
    card(101)->m_level = 4;
    card(101)->m_exp = 30;
    hero().m_exp = 0;
    CultivateScene* screen = showTraining(training(4, minutesAgo(300)), {101, 102, -1, -1});
    answerAndTap("finishCultivate", answer("finishCultivate-raided.xml"), screen->getCollectButton());
    CultivateReward* reward = screen->getReward();
    ASSERT_TRUE(reward->isVisible());
    // The order matters: the popup takes the old level before the answer is written to the cards.
    // The other way round the bars would start at their end, with nothing to animate.
    EXPECT_EQ(reward->getCardLevel(0)->getString(), "4") << "the popup starts from the old level";
    EXPECT_EQ(reward->getCardLose(0)->getString(), text("CultivateRewardLose") + "-16");
    EXPECT_TRUE(reward->getBeLoot()->isVisible());
    EXPECT_FALSE(reward->getCardLevel(2)->isVisible()) << "two cards came back";
    // The record is already up to date while the popup still shows level 4. Its bars catch up over
    // the next frames.
    EXPECT_EQ(card(101)->m_level, 5);
    EXPECT_EQ(card(101)->m_exp, 40);
    EXPECT_EQ(card(101)->m_semiPentacle, 3);
    EXPECT_EQ(card(102)->m_level, 9);
    // This card's entry carries a level but no star, so the star must keep its value and not drop
    // to zero.
    EXPECT_EQ(card(102)->m_star, 2) << "absent attributes stay";
    EXPECT_EQ(hero().m_exp, 400);
    // Collecting frees the places right away, behind the popup that is still open.
    EXPECT_EQ(record(), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_TRUE(screen->getStartButton()->isVisible());
    EXPECT_FALSE(screen->getPlace(1)->getHead()->isVisible());

    // By now the bars have run through the level-up, so the label has reached the level that the
    // card already has.
    frames(120);
    EXPECT_EQ(reward->runningBars(), 0);
    EXPECT_EQ(reward->getCardLevel(0)->getString(), "5");
    tap(reward->getDoneButton());
    EXPECT_FALSE(reward->isVisible());
}

TEST_F(CultivateSceneTest, AnUnreadableAnswerFailsTheOverlayAndKeepsTheScreen) {
    CultivateScene* screen = showTraining("not a document", {101, -1, -1, -1});
    ASSERT_TRUE(screen);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("TransferringError1")});
    // Without a readable state the screen falls back to idle and can still be used.
    EXPECT_TRUE(screen->getStartButton()->isVisible());
}

// A locked place is drawn with its lock over the ring.
TEST_F(CultivateSceneTest, ALockedPlaceIsDrawnLocked) {
    // One open place, so the first is drawn as open and the second as locked.
    CultivateScene* screen = showTraining(training(1, ""));
    Director* director = Director::getInstance();
    ASSERT_TRUE(director->snapshot(launched.writable() + "cultivate.png"));
    // Drawing is switched on before the frame runs, so that getLastFrame has a picture to return.
    director->setDrawsFrames(true);
    frames(1);
    Canvas* frame = director->getLastFrame();
    ASSERT_TRUE(frame);
    // Reads the pixel slightly inside the sprite's lower left corner, with the point converted to
    // world coordinates first.
    auto corner = [&](Sprite* sprite) {
        Point at = sprite->convertToWorldSpace(Point(4, 4));
        return frame->pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Color4B locked = corner(screen->getPlace(2)->getLock());
    const Color4B open = corner(screen->getPlace(1)->getRing());
    // A tolerance of 3 allows for rounding when the picture is drawn. 0x20 against 0x60 is far
    // enough apart to tell the lock from the ring.
    EXPECT_NEAR(locked.r, 0x20, 3);
    EXPECT_NEAR(locked.g, 0x20, 3);
    EXPECT_NEAR(open.r, 0x60, 3);
    // The director is shared by the whole test program, so drawing is switched off again for the
    // tests that follow.
    director->setDrawsFrames(false);
}

}  // namespace
