// Buying bag places: the marked places, the popup's numbers, the purchase
// and its answers, and how the places look when drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ItemScene/ItemBuySlotCheck.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/ItemManager.h"
#include "platform/draw/Canvas.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

namespace {

// Walks through the purchase of bag places, from the tap on a locked tile to the server's answer
// and the drawn result. A tap sets a target place; the marks, the count and the price in the popup
// are all worked out from that target and the places already unlocked. Confirming sends the
// target, and the answer decides how many places there are afterwards. Most tests begin on page 2
// with place 27 as the target, where 20 places are unlocked. Answers and failures are set up
// before the confirm button is tapped.
class BagPlacesTest : public BagTest {
protected:
    // The page's places that are marked for purchase.
    static std::vector<int> marked(ItemScene* bag) {
        std::vector<int> places;
        for (int tile = 1; tile <= ItemScene::kTilesPerPage; ++tile) {
            // Collects place numbers and not tile numbers, so tile 7 on page 2 is listed as 27 and
            // the result can be compared with range().
            if (bag->getTile(tile)->isMarked()) places.push_back(bag->getTile(tile)->getSlotIndex());
        }
        return places;
    }
    // Both ends are included: range(21, 23) gives 21, 22 and 23.
    static std::vector<int> range(int from, int to) {
        std::vector<int> places;
        for (int place = from; place <= to; ++place) places.push_back(place);
        return places;
    }
    // The bag on page 2, place 27 tapped.
    ItemScene* askFor27() {
        ItemScene* bag = showBag();
        tap(bag->getPageRightButton());
        frames(1);
        // Drops the sound of the page button, so that the tap on the place is the first thing
        // heard by the test.
        takeEffects();
        // Page 2 starts at place 21, which makes tile 7 place 27.
        tapTile(bag, 7);
        return bag;
    }
};

TEST(ItemBuySlotCheckPrice, EachPlaceCostsTenAndTwoMoreForEveryFiveBought) {
    // The price of a place depends on how many were bought beyond the first 20, in steps of five.
    // From 20 to 26 that is five at 10 and one at 12, so 62. From 95 to 100, 75 are already
    // bought, which makes 10 + 2 * 15 = 40 each and 200 together. A target at or below the
    // unlocked count costs nothing.
    const struct {
        int unlocked, target;
        long long price;
    } cases[] = {{20, 21, 10}, {20, 25, 50}, {20, 26, 62}, {40, 41, 18},   {95, 100, 200},
                 {20, 27, 74}, {20, 20, 0},  {30, 25, 0},  {20, 100, 2000}};
    for (const auto& c : cases) {
        EXPECT_EQ(ItemBuySlotCheck::slotPrice(c.unlocked, c.target), c.price)
            << c.unlocked << " -> " << c.target;
    }
}

TEST_F(BagPlacesTest, TappingALockedPlaceMarksThePlacesUpToItAndPricesThem) {
    ItemScene* bag = askFor27();
    // Buying has no gaps: asking for place 27 means all of 21 to 27. Those are seven places, five
    // at 10 and two at 12, which gives the 74 below.
    EXPECT_EQ(marked(bag), range(21, 27));
    ItemBuySlotCheck* popup = bag->getBuySlotCheck();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->getPosition(), Point(480, 320));
    EXPECT_EQ(popup->getTarget(), 27);
    EXPECT_EQ(popup->getCountLabel()->getString(), "7");
    EXPECT_EQ(popup->getPriceLabel()->getString(), "74");
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemBuySlotCheck::kOpenSound}));
}

TEST_F(BagPlacesTest, AnotherLockedPlaceTappedWhileOpenMovesTheTargetAndItsNumbers) {
    ItemScene* bag = askFor27();
    // Takes away the opening sound, so that the empty list further down proves that the second tap
    // did not open the popup again.
    takeEffects();
    // Tile 3 is place 23, nearer than the first target. The marks on 24 to 27 have to go, and
    // three places at 10 cost 30.
    tapTile(bag, 3);
    ItemBuySlotCheck* popup = bag->getBuySlotCheck();
    EXPECT_EQ(popup->getTarget(), 23);
    EXPECT_EQ(popup->getCountLabel()->getString(), "3");
    EXPECT_EQ(popup->getPriceLabel()->getString(), "30");
    EXPECT_EQ(marked(bag), range(21, 23));
    EXPECT_TRUE(takeEffects().empty()) << "no second opening";

    answerWith("buySlot", answer("buySlot-27.xml"));
    tap(popup->getConfirmButton());
    // What is sent is the number of the last place wanted, not how many are bought. It is read
    // before a frame runs, so the answer plays no part yet.
    EXPECT_EQ(bodiesOf("buySlot"), (std::vector<std::string>{"uid=u9&iSlotNumber=23"}));
}

TEST_F(BagPlacesTest, APlaceUnderThePopupIsNotTappedThroughIt) {
    ItemScene* bag = showBag();
    tap(bag->getPageRightButton());
    frames(1);
    tapTile(bag, 1);
    ItemBuySlotCheck* popup = bag->getBuySlotCheck();
    ASSERT_EQ(popup->getTarget(), 21);
    ItemSingle* covered = bag->getTile(9);
    // Makes sure of the premise: tile 9 really lies under the popup. The box is measured in the
    // bag's coordinates, so the middle of the tile is converted into them first. If the layout
    // moves, this line fails instead of the test passing for the wrong reason.
    ASSERT_TRUE(popup->getBoundingBox().containsPoint(bag->convertToNodeSpace(middleOf(covered))));
    tapTile(bag, 9);
    EXPECT_EQ(popup->getTarget(), 21) << "the popup took the tap";
    tapTile(bag, 5);
    EXPECT_EQ(popup->getTarget(), 25) << "a place outside it still takes taps";
}

TEST_F(BagPlacesTest, OneConfirmSendsOnePurchaseUntilItsAnswer) {
    ItemScene* bag = askFor27();
    // With the answer held back, the purchase stays under way for as long as the test needs.
    // Otherwise the next frame could finish it and enable the button before the checks.
    server().holdAnswers(true);
    // This answer keeps the popup open, so its button can still be looked at afterwards.
    answerWith("buySlot", answer("buySlot-short.xml"));
    ItemBuySlotCheck* popup = bag->getBuySlotCheck();
    tap(popup->getConfirmButton());
    tap(popup->getConfirmButton());
    frames(1);
    EXPECT_EQ(bodiesOf("buySlot").size(), 1u);
    EXPECT_FALSE(popup->getConfirmButton()->isEnabled());
    EXPECT_FALSE(overlayOpen()) << "the purchase opens no busy overlay";
    server().releaseAll();
    frames(1);
    EXPECT_TRUE(popup->getConfirmButton()->isEnabled());
}

TEST_F(BagPlacesTest, ABoughtAnswerUnlocksThePlacesItNamesAndClosesThePopup) {
    ItemScene* bag = askFor27();
    // Moves the target to 23 while the answer names 27. The two numbers differ on purpose, to show
    // which of them the bag believes.
    tapTile(bag, 3);
    answerWith("buySlot", answer("buySlot-27.xml"));
    takeEffects();
    tap(bag->getBuySlotCheck()->getConfirmButton());
    frames(1);
    // The popup's button sound is heard twice, once for the confirm and once more after the sound
    // of the purchase.
    EXPECT_EQ(takeEffects(),
              (std::vector<std::string>{ItemBuySlotCheck::kButtonSound, ItemScene::kSlotsBoughtSound,
                                        ItemBuySlotCheck::kButtonSound}));
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 27) << "as answered, though 23 were asked for";
    EXPECT_EQ(hero().m_diamond, 126);
    EXPECT_EQ(bag->getDiamondLabel()->getString(), "126");
    // Place 27 is tile 7 of this page, so the tiles after it stay locked.
    for (int tile = 1; tile <= 20; ++tile) EXPECT_EQ(bag->getTile(tile)->isLocked(), tile > 7) << tile;
    EXPECT_TRUE(marked(bag).empty());
    ItemBuySlotCheck* popup = bag->getBuySlotCheck();
    // The popup must be back in its resting state, with no target and a working button, or the
    // next place tapped would start from leftovers.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getPosition(), Point(999, 999));
    EXPECT_EQ(popup->getTarget(), 0);
    EXPECT_TRUE(popup->getConfirmButton()->isEnabled());
}

TEST_F(BagPlacesTest, ABoughtAnswerWithoutPlacesKeepsTheCount) {
    ItemScene* bag = askFor27();
    // Each value in the answer is taken over by itself: the diamonds change although no place
    // count came with them.
    answerWith("buySlot", answer("buySlot-no-slot.xml"));
    tap(bag->getBuySlotCheck()->getConfirmButton());
    frames(1);
    EXPECT_EQ(ItemScene::getItemAvailableSlot(), 20);
    EXPECT_EQ(hero().m_diamond, 126);
    EXPECT_EQ(hero().m_money, kGold) << "no gold in the answer";
}

TEST_F(BagPlacesTest, TooFewDiamondsKeepThePopupAndOfferTheShop) {
    ItemScene* bag = askFor27();
    answerWith("buySlot", answer("buySlot-short.xml"));
    tap(bag->getBuySlotCheck()->getConfirmButton());
    frames(1);
    // The diamond question comes on top of the popup. Popup and marks stay, so the player can go
    // on from there after declining.
    EXPECT_EQ(confirmationTexts(), (std::vector<std::string>{text("DiamendNotEnough")}));
    EXPECT_TRUE(bag->getBuySlotCheck()->isVisible());
    EXPECT_EQ(marked(bag), range(21, 27));
    confirm();
    frames(1);
    EXPECT_TRUE(running<ShopScene>());
}

TEST_F(BagPlacesTest, AFailedOrUnreadablePurchaseSaysSoAndLetsTheConfirmGoAgain) {
    struct Case {
        const char* name;
        bool fails;
        std::string document;
        std::vector<std::string> boxes;
    };
    // An unreachable server and an unreadable reply give the same message; other answers are
    // passed over in silence. The last one carries 40 places along with a result of 4, and the
    // count still has to stay at 20.
    const Case cases[] = {
        {"no connection", true, "", {text("TransferringError1")}},
        {"not XML", false, answer("html.txt"), {text("TransferringError1")}},
        {"another result", false, answer("sellItem.xml"), {}},
        {"an unknown result", false, "<BuySlotResult><result>4</result><slot>40</slot></BuySlotResult>", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        ItemScene* bag = askFor27();
        // A failure never reaches the parsing of an answer, so it is set up on the server under
        // the address of the request, and the document of that case is unused.
        if (c.fails) {
            server().addFailure(itemUrl("buySlot"), "connection refused");
        } else {
            answerWith("buySlot", c.document);
        }
        tap(bag->getBuySlotCheck()->getConfirmButton());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        // The button was disabled while the request was out. Every way a purchase can end has to
        // enable it again, or the popup could only be cancelled.
        EXPECT_TRUE(bag->getBuySlotCheck()->getConfirmButton()->isEnabled());
        EXPECT_TRUE(bag->getBuySlotCheck()->isVisible());
        EXPECT_EQ(ItemScene::getItemAvailableSlot(), 20);
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(BagPlacesTest, CancelClearsTheMarksAndHidesThePopup) {
    ItemScene* bag = askFor27();
    // Leaves only the sound of the cancel button for the comparison below.
    takeEffects();
    tap(bag->getBuySlotCheck()->getCancelButton());
    frames(1);
    EXPECT_TRUE(marked(bag).empty());
    EXPECT_FALSE(bag->getBuySlotCheck()->isVisible());
    EXPECT_EQ(bag->getBuySlotCheck()->getTarget(), 0);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemBuySlotCheck::kButtonSound}));
    EXPECT_TRUE(bodiesOf("buySlot").empty());
}

TEST_F(BagPlacesTest, TheCountRisesFromThePlayerDataAndFollowsPurchasesAndUses) {
    // The steps build on each other. Setting the count only raises it: 35 stays when 30 is given.
    // Storing replaces it, downwards too, but stops at 100, so 130 becomes 100. Setting has no
    // such limit, which is why 110 is kept in the last step.
    const struct {
        const char* name;
        bool store;
        int given, kept;
    } steps[] = {
        {"raised", false, 35, 35},
        {"not lowered", false, 30, 35},
        {"a purchase lowers it", true, 25, 25},
        {"at most 100", true, 130, 100},
        {"the raise stays as given", false, 110, 110},
    };
    for (const auto& step : steps) {
        if (step.store) {
            ItemScene::storeItemAvailableSlot(step.given);
        } else {
            ItemScene::setItemAvailableSlot(step.given);
        }
        EXPECT_EQ(ItemScene::getItemAvailableSlot(), step.kept) << step.name;
    }
}

TEST_F(BagPlacesTest, ADrawnPageShowsTheLocksAndTheMarkedPlaces) {
    give(1, 2);
    ItemScene* bag = showBag();
    tap(bag->getPageRightButton());
    frames(1);
    // Place 23 as the target marks tiles 1 to 3. That leaves tile 2 as a marked sample and tile 5
    // as a locked one without a mark.
    tapTile(bag, 3);
    std::string png = launched.writable() + "bag.png";
    ASSERT_TRUE(Director::getInstance()->snapshot(png));
    EXPECT_TRUE(std::filesystem::exists(png));

    // Drawing has to be on before the frame runs, or there would be no picture of it to read.
    Director::getInstance()->setDrawsFrames(true);
    frames(1);
    Canvas* frame = Director::getInstance()->getLastFrame();
    ASSERT_TRUE(frame);
    // Inside a tile's lock (red), and at the corner of a marked tile (gold)
    // and of an unmarked locked one (slate), clear of the lock.
    auto at = [&](int tile, float x, float y) {
        // The points are given within the tile and converted to the screen, so the samples move
        // along with the page's layout.
        Point point = bag->getTile(tile)->convertToWorldSpace(Point(x, y));
        return frame->pixel(static_cast<int>(point.x), static_cast<int>(point.y));
    };
    Color4B lock = at(3, 32, 28);
    Color4B marked = at(2, 8, 8);
    Color4B plain = at(5, 8, 8);
    // Switched off again before the checks, because the director is shared and the setting would
    // stay on. The three colours are already copied.
    Director::getInstance()->setDrawsFrames(false);
    // Each channel may be off by 3 either way, so 0xc0 accepts 189 to 195 and slight blending does
    // not matter.
    auto near = [](const Color4B& drawn, const Color3B& expected) {
        auto close = [](int a, int b) { return a - b <= 3 && b - a <= 3; };
        return close(drawn.r, expected.r) && close(drawn.g, expected.g) && close(drawn.b, expected.b);
    };
    // The channels are turned into int so that a failure prints numbers and not characters.
    EXPECT_TRUE(near(lock, Color3B{0xc0, 0x30, 0x30}))
        << int(lock.r) << "," << int(lock.g) << "," << int(lock.b);
    EXPECT_TRUE(near(marked, Color3B{0xf0, 0xc0, 0x20}))
        << int(marked.r) << "," << int(marked.g) << "," << int(marked.b);
    EXPECT_TRUE(near(plain, Color3B{0x50, 0x60, 0x70}))
        << int(plain.r) << "," << int(plain.g) << "," << int(plain.b);
}

}  // namespace
