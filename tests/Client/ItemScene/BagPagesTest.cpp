// The bag's pages as the player meets them: what a page shows, the page
// buttons, the surplus warning and the ditch before leaving.
#include <gtest/gtest.h>

#include "BagTest.h"
#include "Battle/Role.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Model/Item.h"
#include "Model/ItemManager.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/KeypadDispatcher.h"

using namespace engine;

namespace {

// Drives a bag scene by taps and hand-run frames, then reads back what its tiles, labels and boxes
// show. The tiles of a page are flattened into a list of numbers, so one comparison covers items,
// gaps and locks together. The tests share the page number and the count of unlocked places, which
// belong to ItemScene itself and not to one bag. A server answer has to be set up before the tap
// that sends its request, and the frames that follow deliver it and carry out any change of scene.
class BagPagesTest : public BagTest {
protected:
    // The item index shown on each tile of the page, 0 for none, -1 for a
    // lock.
    static std::vector<int> page(ItemScene* bag) {
        // Tiles count from 1, and a lock wins over whatever id the tile holds. A page with item 6
        // on its first tile and all others locked reads 6 and then nineteen times -1.
        std::vector<int> shown;
        for (int tile = 1; tile <= ItemScene::kTilesPerPage; ++tile) {
            ItemSingle* single = bag->getTile(tile);
            shown.push_back(single->isLocked() ? -1 : single->getItemSingleId());
        }
        return shown;
    }
    // The round brackets matter: they ask for count copies of -1, while braces would make a list
    // of two numbers.
    static std::vector<int> locks(int count) { return std::vector<int>(static_cast<size_t>(count), -1); }
};

TEST_F(BagPagesTest, TheBagOpensOnPageOneWithItsCaptionsBalancesAndAnEmptyPanel) {
    give(1, 3);
    // The first bag is left on page 2 so that the page check further down means something. The
    // page number outlives the bag, and without this detour a bag that never reset it would pass
    // as well.
    ItemScene* earlier = showBag();
    tap(earlier->getPageRightButton());
    frames(1);
    ASSERT_EQ(ItemScene::getPage(), 2);
    Director::getInstance()->popScene();
    frames(1);
    ItemScene* bag = showBag();
    EXPECT_EQ(bag->getTitle()->getString(), text("Item14"));
    EXPECT_EQ(bag->getGoldLabel()->getString(), std::to_string(kGold));
    EXPECT_EQ(bag->getDiamondLabel()->getString(), std::to_string(kDiamonds));
    EXPECT_EQ(bag->getCouponLabel()->getString(), std::to_string(kCoupons));
    EXPECT_EQ(ItemScene::getPage(), 1) << "a new bag opens on page 1";
    EXPECT_EQ(bag->getPageLabel()->getString(), "1/5");
    EXPECT_FALSE(bag->getItemName()->isVisible());
    EXPECT_FALSE(bag->getSellButton()->isVisible());
    EXPECT_FALSE(bag->getItemGlow()->isVisible());
    EXPECT_FALSE(bag->getBuySlotCheck()->isVisible());
    // A hidden popup is also parked at this far-off point, so both visibility and position are
    // checked.
    EXPECT_EQ(bag->getBuySlotCheck()->getPosition(), Point(999, 999));
    EXPECT_FALSE(bag->getRemainLabel()->isVisible());
    EXPECT_TRUE(logic().isScreenOpen(ClientLogic::Screen::Item));

    tap(bag->getCloseButton());
    frames(1);
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound}));
    // The lookup yields null when the running scene is of another type, which is how these tests
    // tell that the bag is gone.
    EXPECT_EQ(running<ItemScene>(), nullptr) << "popped";
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Item));
}

// With 20 places unlocked, 23 entries leave a surplus of 23 - 20 = 3. That number appears in the
// label at once and again in the question on closing.
TEST_F(BagPagesTest, TwentyThreeItemsInTwentyPlacesShowTwentyAndWarnOfThree) {
    fillOrdinary(23);
    ItemScene* bag = showBag();
    std::vector<int> first;
    for (int index = 1; index <= 20; ++index) first.push_back(index);
    EXPECT_EQ(page(bag), first);
    ASSERT_TRUE(bag->getRemainLabel()->isVisible());
    EXPECT_EQ(bag->getRemainLabel()->getString(), text("ItemRemain1") + "3" + text("ItemRemain2"));
    // The 20 unlocked places all lie on page 1, so the later pages are locks throughout. Places
    // are numbered on across pages: the first tile of page 3 is 20 * 2 + 1 = 41.
    for (int turn = 2; turn <= 5; ++turn) {
        tap(bag->getPageRightButton());
        frames(1);
        EXPECT_EQ(page(bag), locks(20)) << "page " << turn;
        EXPECT_EQ(bag->getTile(1)->getSlotIndex(), 20 * (turn - 1) + 1);
    }

    tap(bag->getCloseButton());
    frames(1);
    EXPECT_EQ(running<ItemScene>(), bag) << "the surplus is asked about first";
    EXPECT_EQ(confirmationTexts(), (std::vector<std::string>{text("ItemRemain1") + "3" + text("ItemRemain2") +
                                                             text("ItemRemain3")}));
    // The answer must be ready before OK is tapped, because the tap itself sends the request. The
    // body and the busy overlay are checked before a frame runs, while the answer is still
    // outstanding.
    answerWith("ditchItem", answer("ditchItem.xml"));
    // Drops the sounds of the page turns and of the close button, so that the list compared below
    // starts with the box's OK.
    takeEffects();
    tap(confirmations().back()->getOkButton());
    EXPECT_EQ(bodiesOf("ditchItem"), (std::vector<std::string>{"uid=u9"}));
    EXPECT_TRUE(overlayOpen());
    frames(1);
    EXPECT_EQ(hero().m_items->GetRegularItemSize(), 20);
    // The box's OK, the ditch's own sound, then the answer's.
    EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound, ItemScene::kButtonSound,
                                                       ItemScene::kDitchedSound}));
    // The first frame handles the answer and cuts the bag to 20 entries; the scene is checked only
    // after this second one.
    frames(1);
    EXPECT_EQ(running<ItemScene>(), nullptr) << "popped after the ditch";
}

TEST_F(BagPagesTest, AnAnswerThatDitchesNothingOrIsNoDocumentKeepsTheBagOpen) {
    struct Case {
        const char* name;
        std::string document;
        std::vector<std::string> boxes;
    };
    // Only a reply that cannot be parsed brings up a box. A refusal, or a well-formed answer to
    // some other request, leaves the bag, its 23 entries and the screen as they were, without a
    // message.
    const Case cases[] = {
        {"refused", answer("ditchItem-refused.xml"), {}},
        {"another result", answer("sellItem.xml"), {}},
        {"not XML", answer("html.txt"), {text("TransferringError1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry count and the box list must hold for one case alone, so every case starts
        // over.
        fresh();
        fillOrdinary(23);
        ItemScene* bag = showBag();
        answerWith("ditchItem", c.document);
        tap(bag->getCloseButton());
        frames(1);
        confirm();
        frames(2);
        EXPECT_EQ(running<ItemScene>(), bag);
        EXPECT_EQ(hero().m_items->GetRegularItemSize(), 23);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(overlayOpen());
        // Popped directly, because the close button would ask about the surplus again.
        Director::getInstance()->popScene();
        frames(1);
    }
}

TEST_F(BagPagesTest, PageButtonsStopAtOneAndFive) {
    ItemScene* bag = showBag();
    // Each step starts from the page the one before it left. The first goes left on page 1 and the
    // sixth goes right on page 5; both must stay where they are.
    const struct {
        bool right;
        int page;
    } steps[] = {{false, 1}, {true, 2}, {true, 3}, {true, 4}, {true, 5}, {true, 5}, {false, 4}};
    for (const auto& step : steps) {
        tap(step.right ? bag->getPageRightButton() : bag->getPageLeftButton());
        frames(1);
        EXPECT_EQ(ItemScene::getPage(), step.page);
        EXPECT_EQ(bag->getPageLabel()->getString(), std::to_string(step.page) + "/5");
        EXPECT_EQ(takeEffects(), (std::vector<std::string>{ItemScene::kButtonSound})) << "also at the ends";
    }
}

TEST_F(BagPagesTest, EmptyEntriesKeepTheirPlaceAndGemsAreNotListed) {
    give(1, 2);
    // Seven entries go in and two of them are gems: this one with a GUID and the stack of 1001.
    // Gems take no tile. The entry with index 0 and the one with count 0 do take theirs, shown as
    // 0, so items 1, 6 and 2 land on tiles 1, 4 and 5.
    giveGem(1002, "gem-a", {{1, 5}});
    auto empty = std::make_shared<Item>();
    empty->m_itemIndex = 0;
    empty->m_count = 4;
    hero().m_items->addItem(empty);
    give(5, 0);
    give(6, 3);
    give(1001, 2);
    give(2, 1);
    ItemScene* bag = showBag();
    std::vector<int> shown = page(bag);
    // Five ordinary entries plus the first tile after them are enough to compare; the rest of the
    // page is left out.
    shown.resize(6);
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 0, 6, 2, 0}));
    EXPECT_EQ(bag->getTile(1)->getCountLabel()->getString(), "2");
    EXPECT_FALSE(bag->getRemainLabel()->isVisible()) << "5 ordinary entries in 20 places";
}

TEST_F(BagPagesTest, TheUnlockedPlacesFollowTheCountOnEveryPage) {
    // 47 places fill pages 1 and 2, which hold 40, and leave 7 for page 3. Tile 7 there is place
    // 47 and open, tile 8 is place 48 and locked.
    ItemScene::setItemAvailableSlot(47);
    ItemScene* bag = showBag();
    EXPECT_FALSE(bag->getTile(20)->isLocked());
    tap(bag->getPageRightButton());
    frames(1);
    EXPECT_FALSE(bag->getTile(20)->isLocked());
    tap(bag->getPageRightButton());
    frames(1);
    for (int tile = 1; tile <= 20; ++tile)
        EXPECT_EQ(bag->getTile(tile)->isLocked(), tile > 7) << "place " << 40 + tile;
}

TEST_F(BagPagesTest, NotEnoughDiamondsWhileTheBagOverflowsAsksToDitchThenOpensTheShop) {
    fillOrdinary(22);
    ItemScene* bag = showBag();
    // Calls the handler directly instead of going through a purchase that fails for lack of
    // diamonds. With 22 entries in 20 places the way to the shop is only noted, and the ditch
    // question comes first.
    bag->onMessageOk2();
    frames(1);
    EXPECT_EQ(running<ItemScene>(), bag);
    EXPECT_TRUE(bag->isShopPending());
    answerWith("ditchItem", answer("ditchItem.xml"));
    confirm();
    frames(2);
    EXPECT_TRUE(running<ShopScene>()) << "the shop replaced the bag";
    // Two scenes, not three: the shop takes the bag's place on the stack instead of lying on top
    // of it.
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);
}

TEST_F(BagPagesTest, NotEnoughDiamondsInAFittingBagOpensTheShopAtOnce) {
    ItemScene* bag = showBag();
    // With no surplus there is nothing to ask, so the same handler goes straight to the shop.
    bag->onMessageOk2();
    frames(1);
    EXPECT_TRUE(running<ShopScene>());
    EXPECT_TRUE(confirmations().empty());
}

TEST_F(BagPagesTest, ADeclinedDitchLeavesNoWayBehindForTheNextDeparture) {
    fillOrdinary(22);
    ItemScene* bag = showBag();
    bag->onMessageOk2();
    frames(1);
    // The wish for the shop was noted before the question came up. Closing the bag afterwards has
    // to clear it, or the confirmed ditch would lead to the shop instead of back.
    tap(confirmations().back()->getCancelButton());
    frames(1);
    tap(bag->getCloseButton());
    frames(1);
    EXPECT_FALSE(bag->isShopPending());
    answerWith("ditchItem", answer("ditchItem.xml"));
    confirm();
    frames(2);
    EXPECT_EQ(running<ShopScene>(), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u) << "closing pops, whatever was asked before";
}

TEST_F(BagPagesTest, TheBackKeyAsksWhetherToQuit) {
    showBag();
    // The key goes through the dispatcher, as a real press would, and the box has to be there
    // without a frame in between.
    KeypadDispatcher::getInstance()->dispatchBackClicked();
    EXPECT_TRUE(ExitBox::getExitBox());
}

}  // namespace
