// The remedy of the smithing preview: the shop's prices of the missing
// materials summed on the remedy button, the bag and balance checks, the
// confirmation and the purchases in product order, and the lists that a
// refresh starts anew.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/EquipmentScene/EquipmentMaterials.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "EquipmentTest.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

using namespace engine;

namespace {

constexpr const char* kItemService = "ItemService.asmx";
// Grade 3 of part 1 takes 10 iron ore (item 5, product 7) and 2 mana
// crystals (item 6, product 8); grade 4 takes 5 crystals and a dragon
// scale (item 13), which the shop does not sell.
constexpr int kOre = 5;
constexpr int kCrystal = 6;
// The shop is asked by product and the bag is keyed by item, and the numbers differ: item 5 is
// product 7, item 6 is product 8.
constexpr int kOreProduct = 7;
constexpr int kCrystalProduct = 8;

// Expected texts are looked up by key in the game's own table, so a change of wording there does
// not break a test.
std::string text(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

}  // namespace

// Each test starts with part 1 at grade 2, so the preview is of grade 3 unless the test smiths
// further.
class EquipmentRemedyTest : public EquipmentTest {
protected:
    EquipmentRemedyTest() { piece(1).smithing(&hero(), 2); }

    // The caption stays empty as long as there is no complete price to show.
    std::string price(EquipmentScene* screen) const {
        return screen->getCaption("labBMBtnRemedy1")->getString();
    }
    ControlButton* remedy(EquipmentScene* screen) const { return screen->getButton("btnRemedy"); }
    // The preview shown with both prices answered: 3 and 20 diamonds.
    EquipmentScene* showPriced(int oreGold = 0) {
        // The answers are queued before the screen opens, because opening it already sends the
        // price requests. The frame after it delivers them. oreGold is the gold price of a single
        // ore, so 600 makes 6000 for the ten.
        fresh();
        answerPrice(kOreProduct, 3, oreGold);
        answerPrice(kCrystalProduct, 20);
        EquipmentScene* screen = showEquipment();
        frames(1);
        return screen;
    }
    std::string buyUrl() const { return gameUrl("buyItem", kItemService); }
    std::vector<std::string> priceBodies() const { return bodiesOf("getShopItemData", kItemService); }
};

TEST_F(EquipmentRemedyTest, ThePricesOfEveryMissingMaterialAddUpOnTheButton) {
    // Answers are held so that the state between the first and the second price can be looked at.
    fresh().holdAnswers(true);
    answerPrice(kOreProduct, 3);
    answerPrice(kCrystalProduct, 20);
    EquipmentScene* screen = showEquipment();
    EXPECT_EQ(priceBodies(), (std::vector<std::string>{"uid=u7&productid=7", "uid=u7&productid=8"}))
        << "products are the items' products, not their indexes";
    // Lets only the ore's price through. Its 30 diamonds must not appear, since a partial sum
    // would understate the cost.
    server().release(0);
    frames(1);
    EXPECT_FALSE(remedy(screen)->isEnabled()) << "until every price has come";
    EXPECT_EQ(price(screen), "");
    server().releaseAll();
    frames(1);
    EXPECT_EQ(price(screen), "70") << "3 x 10 + 20 x 2";
    EXPECT_EQ(screen->getRemedyDiamond(), 70);
    EXPECT_TRUE(screen->getMember("sprBtnRemedy1")->isVisible());
    EXPECT_TRUE(remedy(screen)->isEnabled());
}

TEST_F(EquipmentRemedyTest, APriceAnswerThatNamesNoListedPriceLeavesTheRemedyDisabled) {
    // The ore's price is answered properly in each case, so it is the crystal's answer alone that
    // keeps the button disabled. The product case names 9 where 8 was asked.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"no table", "<DataSet><productId>8</productId></DataSet>"},
        {"another product", priceAnswer(9, 20, 0)},
        {"negative price", priceAnswer(kCrystalProduct, -20, 0)},
        {"not XML", "<html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        answerPrice(kOreProduct, 3);
        server().addAnswer(gameUrl("getShopItemData", kItemService), c.body);
        EquipmentScene* screen = showEquipment();
        frames(1);
        EXPECT_EQ(price(screen), "");
        EXPECT_FALSE(remedy(screen)->isEnabled());
    }
}

TEST_F(EquipmentRemedyTest, AMaterialWithoutAProductHidesTheRemedy) {
    // From grade 3 the preview is of grade 4: five crystals, which the shop has, and a dragon
    // scale, which it does not. One crystal price is thus the sole request.
    piece(1).smithing(&hero(), 3);
    fresh().holdAnswers(true);
    answerPrice(kCrystalProduct, 20);
    EquipmentScene* screen = showEquipment();
    EXPECT_EQ(priceBodies(), std::vector<std::string>{"uid=u7&productid=8"});
    for (const char* member : {"btnRemedy", "labBMBtnRemedy1", "labBMBtnRemedy2", "sprBtnRemedy1"})
        EXPECT_FALSE(screen->getMember(member)->isVisible()) << member;
    // The arriving price shows the icon and enables the button, but does not make the button
    // visible again. Enabled and visible are separate states here, and the button cannot be used
    // while hidden.
    server().releaseAll();
    frames(1);
    EXPECT_TRUE(screen->getMember("sprBtnRemedy1")->isVisible());
    EXPECT_EQ(price(screen), "100") << "the other material's price still comes";
    EXPECT_TRUE(remedy(screen)->isEnabled());
    EXPECT_FALSE(remedy(screen)->isVisible());
}

TEST_F(EquipmentRemedyTest, NothingMissingLeavesTheRemedyDisabledWithoutAPrice) {
    // Exactly the amounts grade 3 takes, the boundary at which nothing counts as missing.
    setBag({{kOre, 10}, {kCrystal, 2}});
    fresh();
    EquipmentScene* screen = showEquipment();
    frames(1);
    EXPECT_TRUE(priceBodies().empty());
    EXPECT_EQ(price(screen), "");
    EXPECT_FALSE(remedy(screen)->isEnabled());
    EXPECT_TRUE(remedy(screen)->isVisible());
}

TEST_F(EquipmentRemedyTest, PricesOfAnEarlierListCountForNoLaterOne) {
    fresh().holdAnswers(true);
    // Two rounds of answers, one for the list made on opening and one for the list the refresh
    // makes.
    for (int list = 0; list < 2; ++list) {
        answerPrice(kOreProduct, 3);
        answerPrice(kCrystalProduct, 20);
    }
    EquipmentScene* screen = showEquipment();
    // The refresh comes while both prices of the first list are still out, so their answers arrive
    // when that list is gone.
    screen->updateItemInfo();
    ASSERT_EQ(priceBodies().size(), 4u) << "the refresh asks again";
    server().releaseAll();
    frames(1);
    // Counting all four answers would give 140.
    EXPECT_EQ(screen->getRemedyDiamond(), 70) << "only this list's answers count";
    EXPECT_EQ(price(screen), "70");
}

TEST_F(EquipmentRemedyTest, BagPlacesAreCountedByTheMaterialsHeld) {
    // Ore already held grows its own entry and needs no place, so in the last case the crystals
    // take the single free one.
    const struct {
        const char* name;
        std::vector<std::pair<int, int>> held;
        int freePlaces;
        bool confirmed;
    } cases[] = {
        {"two new entries, one place", {}, 1, false},
        {"two new entries, two places", {}, 2, true},
        {"ore already held, one place", {{kOre, 1}}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int, int>> bag = c.held;
        // Fills the bag with single items from index 100 up, clear of the materials' indexes,
        // until just the wanted number of places is free. Entries already held count towards the
        // total.
        for (int filler = 100;
             static_cast<int>(bag.size()) < ItemScene::getItemAvailableSlot() - c.freePlaces; ++filler)
            bag.emplace_back(filler, 1);
        setBag(bag);
        EquipmentScene* screen = showPriced();
        tap(remedy(screen));
        EXPECT_EQ(confirmations().size(), c.confirmed ? 1u : 0u);
        std::vector<std::string> texts = boxTexts();
        // An empty text stands for no message box at all, which is what a passed check leaves.
        EXPECT_EQ(texts.empty() ? "" : texts.back(), c.confirmed ? "" : text("OpenBoxError1"));
        // Holds for the confirmed cases too: a purchase goes out only when the confirmation is
        // accepted.
        EXPECT_TRUE(bodiesOf("buyItem", kItemService).empty());
    }
}

TEST_F(EquipmentRemedyTest, TheConfirmationNamesThePriceAndBuysInProductOrderOnce) {
    EquipmentScene* screen = showPriced();
    tap(remedy(screen));
    std::vector<MessageBox3*> open = confirmations();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->getMessageLabel()->getString(),
              text("MaterialRemedy3") + "70" + text("MaterialRemedy5") + text("MaterialRemedy6"));
    // From here answers are held, so both purchases are out at the same time and can be answered
    // one by one.
    server().holdAnswers(true);
    server().addAnswer(buyUrl(), buyAnswer(0, kGold, 270, bagDocument({{kOre, 10}})));
    // Each answer carries the balance after its own purchase: 270 less 20 x 2 is 230.
    server().addAnswer(buyUrl(), buyAnswer(0, kGold, 230, bagDocument({{kOre, 10}, {kCrystal, 2}})));
    confirm();
    EXPECT_EQ(bodiesOf("buyItem", kItemService),
              (std::vector<std::string>{"uid=u7&productid=7&num=10", "uid=u7&productid=8&num=2"}));
    EXPECT_FALSE(remedy(screen)->isEnabled());
    // Calls the confirmation's handler directly, since the disabled button no longer opens a box.
    // The tap after it tries the button as well.
    screen->onMessageRemedy();
    tap(remedy(screen));
    EXPECT_EQ(bodiesOf("buyItem", kItemService).size(), 2u) << "a second confirmation buys nothing more";

    // The two purchases are the last requests sent, so size - 2 is the ore's.
    server().release(server().sent().size() - 2);
    frames(1);
    EXPECT_EQ(hero().m_diamond, 270);
    EXPECT_FALSE(remedy(screen)->isEnabled()) << "one purchase is still out";
    server().releaseAll();
    frames(1);
    // The total is announced once for each answer and in order, not just at the end.
    EXPECT_EQ(m_diamondTotals, (std::vector<int>{270, 230}));
    EXPECT_EQ(hero().m_diamond, 230);
    EXPECT_EQ(hero().m_items->findItemNum(kCrystal), 2);
    EXPECT_EQ(static_cast<LabelTTF*>(screen->getMember("labDiamond"))->getString(), "230");
    EXPECT_EQ(screen->getSmithingTile(0)->getNum()->getString(), "10/10");
    EXPECT_EQ(price(screen), "") << "nothing is missing any more";
    EXPECT_FALSE(remedy(screen)->isEnabled());
    EXPECT_EQ(takeEffects().back(), EquipmentScene::kPurchaseSound);
}

TEST_F(EquipmentRemedyTest, AFailedOrRefusedPurchaseIsShownAndEndsItsGuard) {
    // The refusals carry zero for gold and diamonds and an empty bag. The balance checked below
    // shows that these zeros are not taken over.
    const struct {
        const char* name;
        std::string body;
        std::string box;
    } cases[] = {
        {"not XML", "<html", text("TransferringError1")},
        {"refused 1", buyAnswer(1, 0, 0, ""), text("BuyItemError1")},
        {"refused 2", buyAnswer(2, 0, 0, ""), text("BuyItemError2")},
        {"refused 3", buyAnswer(3, 0, 0, ""), text("BuyItemError3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EquipmentScene* screen = showPriced();
        server().addAnswer(buyUrl(), c.body);
        tap(remedy(screen));
        confirm();
        frames(1);
        EXPECT_EQ(hero().m_diamond, kDiamonds);
        std::vector<std::string> texts = boxTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.box);
        // The guard must end on failure too, or the remedy could not be tried again.
        EXPECT_TRUE(remedy(screen)->isEnabled()) << "every purchase has answered";
        // Clears the boxes so that the last text of the next case is not a leftover of this one.
        for (MessageBox2* box : boxes()) box->removeFromParentAndCleanup(true);
    }
}

TEST_F(EquipmentRemedyTest, TooLittleGoldForTheGoldPriceStopsAtTheConfirmation) {
    // Ten ore at 600 gold each make 6000, more than the hero has. This check comes after the
    // confirmation, whereas the one for diamonds comes before it.
    EquipmentScene* screen = showPriced(600);
    EXPECT_EQ(screen->getRemedyGold(), 6000);
    tap(remedy(screen));
    confirm();
    // Compares the whole list, so no other box may have opened beside the refusal.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{text("EquipmentUpdateError2")});
    EXPECT_TRUE(bodiesOf("buyItem", kItemService).empty());
}

TEST_F(EquipmentRemedyTest, TooFewDiamondsLeadToTheShop) {
    // One diamond below the price of 70, the largest balance that is still too small.
    hero().m_diamond = 69;
    EquipmentScene* screen = showPriced();
    tap(remedy(screen));
    std::vector<MessageBox3*> open = confirmations();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->getMessageLabel()->getString(), text("DiamendNotEnough"));
    // The same kind of box asks here, but accepting it opens the shop instead of buying. The frame
    // after it carries out the change of scene.
    confirm();
    frames(1);
    EXPECT_TRUE(running<ShopScene>());
    EXPECT_FALSE(logic().isScreenOpen(ClientLogic::Screen::Equipment));
    EXPECT_TRUE(bodiesOf("buyItem", kItemService).empty());
}
