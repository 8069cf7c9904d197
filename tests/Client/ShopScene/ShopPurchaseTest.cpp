// The product tiles and the purchase popup: what a tile shows, the
// quantity and totals, the answers of a purchase in both hosts, the store
// hand-off, failures, and one request however often a purchase is tapped.
#include <gtest/gtest.h>

#include <algorithm>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/GameAnimationManager.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopProduct.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "ShopTest.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"
#include "platform/text/LabelAtlas.h"

using namespace engine;

namespace {

// Purchases are checked here from both hosts of the popup: the shop, whose own popup is hidden
// after use, and the item tooltip, whose popup is removed. A test builds its product row, prepares
// the server's answer, taps, and steps one frame so that the answer arrives; a successful shop
// purchase then lists the products again, which takes another frame. Diamond products go through
// the popup's confirmation, while cash products in the shop send their request straight from the
// tile. Expected cash texts are formatted with the game's own message, so they follow the text
// table.
std::string money(double units) {
    return tolerantFormat(GameRes::resGetUIMessage("MONEY_FOMAT", true), units);
}

class ShopPurchaseTest : public ShopTest {
protected:
    // The shop keeps this one popup and shows or hides it, so it can be queried while closed. It
    // needs an open shop, because it is reached through m_shop.
    ShopItemCheck* popup() const { return m_shop->getPurchasePopup(); }
    // A popup as the item tooltip's buy button makes it, on the screen.
    ShopItemCheck* tooltipPopup() {
        NodeLoaderLibrary::getInstance()->registerNodeLoader("ShopItemCheck", ShopItemCheckLoader::loader());
        ShopItemCheck* check = ShopItemCheck::Load();
        // An ASSERT cannot be used in a function that returns a value, so a failed load is
        // reported here and null is returned. Callers assert the result before using it.
        EXPECT_TRUE(check);
        if (check) m_screen->addChild(check);
        return check;
    }
    // A shop whose first tile sells this product.
    ShopItem* shopWith(const Row& row) {
        // The explicit vector picks the openShop that takes rows, not the one that takes a ready
        // answer.
        openShop(std::vector<Row>{row});
        return m_shop->getTile(1);
    }
    // Cash is given in hundredths, so 990 is shown as 9.9; the other prices are whole amounts. A
    // price of 0 means the product is not sold in that currency, and a limit of 0 means no limit.
    static Row product(int id, int diamond, int cash = 0, int limit = 0) {
        Row row;
        row.productId = id;
        row.name = "P" + std::to_string(id);
        row.diamond = diamond;
        row.cash = cash;
        row.limit = limit;
        row.itemId = 1;
        return row;
    }
};

TEST_F(ShopPurchaseTest, ATileShowsItsProductPriceLimitAndMark) {
    // The four rows cover gold, diamonds, cash and crystals, one on each tile in list order. This
    // one has a diamond price of 0, so its gold price of 40 decides both the label and the icon.
    Row starred = product(900, 0);
    starred.gold = 40;
    starred.itemId = 14;  // star 3, no product row
    starred.number = 5;
    Row plain = product(4, 12);  // a product row without "desc2"
    Row cash = product(901, 0, 990, 2);
    Row crystal = product(902, 0);
    crystal.crystal = 6;
    openShop(listAnswer({starred, plain, cash, crystal}, {}, R"(<ShopLimit productId="4" num="0"/>)"));

    ShopItem* tile = m_shop->getTile(1);
    // With no product row to take a text from, the tile shows the row's number: 5 becomes "X5".
    EXPECT_EQ(tile->getDesc()->getString(), "X5");
    EXPECT_TRUE(tile->getDesc()->isVisible());
    EXPECT_FALSE(tile->getDescBack()->isVisible());
    EXPECT_TRUE(tile->getMask()->isVisible());
    // The frame's name carries the item's star, here 3; the test below gets frame 5 from a star of
    // 5.
    EXPECT_TRUE(tile->getMask()->isFrameDisplayed(findFrame("n_daojukuang3_guang.png")));
    EXPECT_FLOAT_EQ(tile->getIcon()->getScale(), ShopItem::kItemScale);
    EXPECT_EQ(tile->getPriceLabel()->getString(), "40");
    EXPECT_TRUE(tile->getPriceIcon()->isFrameDisplayed(findFrame("n_jinbixiao.png")));
    EXPECT_FALSE(tile->getQuota()->isVisible());

    tile = m_shop->getTile(2);
    EXPECT_FALSE(tile->getDesc()->isVisible());
    EXPECT_FALSE(tile->getDescBack()->isVisible());
    EXPECT_FALSE(tile->getMask()->isVisible());
    // A product row brings its own picture and scale and no quality mask, even though this row
    // also names an item.
    EXPECT_FLOAT_EQ(tile->getIcon()->getScale(), ShopItem::kProductScale);
    EXPECT_TRUE(tile->getIcon()->isFrameDisplayed(findFrame("shop/product_4.png")));
    EXPECT_FALSE(tile->getBoughtMark()->isVisible()) << "a count of 0 is not bought";

    tile = m_shop->getTile(3);
    // The cash price of 990 is divided by 100. Cash has a money sign in place of a currency icon,
    // so exactly one of the two is visible.
    EXPECT_EQ(tile->getPriceLabel()->getString(), money(9.9));
    EXPECT_FALSE(tile->getPriceIcon()->isVisible());
    EXPECT_TRUE(tile->getMoneySign()->isVisible());
    EXPECT_EQ(tile->getQuota()->getString(), "Limit 2");
    EXPECT_TRUE(tile->getQuota()->isVisible());

    tile = m_shop->getTile(4);
    EXPECT_TRUE(tile->getPriceIcon()->isFrameDisplayed(findFrame("Icon/item/hechenshi_s.png")));
    EXPECT_FLOAT_EQ(tile->getPriceIcon()->getScale(), ShopItem::kCrystalIconScale);
}

TEST_F(ShopPurchaseTest, ATopQualityItemGlowsBehindItsPicture) {
    // The item table is written before the shop opens, so that item 95 is known with its star of 5
    // when the tile is filled.
    writeTable("item.xml", R"(<items><item id="95" name="Star" icon="item/item_1.png" star="5"/></items>)");
    Row top = product(903, 5);
    top.itemId = 95;
    ShopItem* tile = shopWith(top);
    EXPECT_TRUE(tile->getMask()->isFrameDisplayed(findFrame("n_daojukuang5_guang.png")));
    // The glow hangs under the icon as a tagged child, so it is looked up there and not on the
    // tile.
    Node* glow = tile->getIcon()->getChildByTag(GameAnimationManager::kLightTag);
    ASSERT_TRUE(glow);
    EXPECT_FLOAT_EQ(glow->getScale(), ShopItem::kGlowScale);
    EXPECT_EQ(glow->getZOrder(), ShopItem::kGlowZOrder);
}

TEST_F(ShopPurchaseTest, HiddenOrEmptyTilesTakeNoTap) {
    // One row leaves tiles 2 to 6 without a product. Tile 1 is tapped afterwards to show that taps
    // do arrive, so the closed popup after tile 2 means something.
    openShop(rows(1));
    tapTile(2);
    EXPECT_FALSE(popup()->isVisible());
    tapTile(1);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->getNameLabel()->getString(), "P1");
}

TEST_F(ShopPurchaseTest, TheQuantityStaysWithinItsLimitsAndPricesTheTotal) {
    // The popup opens at quantity 1. Eight adds would give 9 but stop at the limit of 5, for 5 x
    // 20 = 100; 120 adds would give 121 but stop at 99, for 99 x 20 = 1980; two adds give 3, for
    // 60.
    const struct {
        const char* name;
        Row row;
        int adds;
        int quantity;
        std::string unit, total;
    } cases[] = {
        {"limit 5", product(1, 20, 0, 5), 8, 5, "20", "100"},
        {"no limit", product(1, 20), 120, 99, "20", "1980"},
        {"20 x 3", product(1, 20), 2, 3, "20", "60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shopWith(c.row);
        tapTile(1);
        // At quantity 1 the total equals the unit price, so both labels start with the same text;
        // only the total is checked as the quantity grows.
        EXPECT_EQ(popup()->getPriceLabel()->getString(), c.unit);
        EXPECT_EQ(popup()->getUnitPriceLabel()->getString(), c.unit);
        EXPECT_EQ(popup()->getCounter()->getString(), "1");
        for (int k = 0; k < c.adds; ++k) tap(popup()->getAddButton());
        EXPECT_EQ(popup()->getQuantity(), c.quantity);
        EXPECT_EQ(popup()->getCounter()->getString(), std::to_string(c.quantity));
        EXPECT_EQ(popup()->getPriceLabel()->getString(), c.total);
        // More taps than the highest quantity of 99, so every case runs into the lower bound and
        // must stop at 1, not at 0.
        for (int k = 0; k < 120; ++k) tap(popup()->getSubButton());
        EXPECT_EQ(popup()->getQuantity(), 1);
    }
}

TEST_F(ShopPurchaseTest, ACashTotalIsShownInMoney) {
    // A cash product in the tooltip's host: the shop buys it without this
    // popup's confirmation.
    ShopItemCheck* check = tooltipPopup();
    ASSERT_TRUE(check);
    // The fifth argument is the cash price in hundredths: 150 is shown as 1.5, and one add makes 2
    // x 150 = 300, shown as 3.0.
    check->setShopItemCheck(5, "Gems", 0, 0, 150, 0, 0, 0, 0, 1);
    EXPECT_EQ(check->getPriceLabel()->getString(), money(1.5));
    EXPECT_TRUE(check->getIcon()->isFrameDisplayed(findFrame("ui/commonui/xianjingtubiao.png")));
    tap(check->getAddButton());
    EXPECT_EQ(check->getPriceLabel()->getString(), money(3.0));
}

TEST_F(ShopPurchaseTest, APaidPurchaseAppliesWhatItsAnswerCarries) {
    recordLocal({EV_UpdateDiamend::s_eventId});
    m_role->m_money = 500;
    m_role->m_diamond = 90;
    m_role->m_coupon = 3;
    shopWith(product(1, 20));
    tapTile(1);
    tap(popup()->getAddButton());
    // The answer names gold and diamonds but no coupons, which tests that a missing balance is
    // left alone. The purchase count and the bag travel as nested lists, and the bag gives item 2
    // a count of 3.
    std::string paid =
        "<result>0</result><gold>450</gold><diamond>50</diamond><itemID>2</itemID>"
        "<itemNum>3</itemNum>" +
        nested("shopLimit", R"(<NewDataSet><ShopLimit productId="1" num="2"/></NewDataSet>)") +
        nested("item", R"(<Items><Item itemIndex="2" num="3"/></Items>)");
    setAnswerText("buyItem2", buyAnswer(paid));
    // This must be set before the purchase, which lists the products again when it succeeds. It
    // carries no purchase counts, so the bought mark checked at the end can only come from the
    // count of 2 in the purchase's own answer.
    setAnswerText("getShopItemList", listAnswer({product(1, 20)}));
    int listed = sentItem("getShopItemList");
    // Drops the sounds of the earlier taps, so that those collected below belong to the purchase.
    takeEffects();
    tap(popup()->getDoneButton());
    // The quantity of 2 is the starting 1 plus the single add.
    EXPECT_EQ(lastItemBody("buyItem2"), "uid=10001&productid=1&num=2&plantform=vovizovo6");
    EXPECT_FALSE(overlayOpen()) << "the purchase opens no busy overlay";
    EXPECT_TRUE(popup()->isVisible()) << "while the request is out";
    frames(1);
    std::vector<std::string> effects = takeEffects();
    EXPECT_NE(std::find(effects.begin(), effects.end(), ShopItemCheck::kPaidSound), effects.end());
    EXPECT_EQ(m_role->m_money, 450);
    EXPECT_EQ(m_role->m_diamond, 50);
    EXPECT_EQ(m_role->m_coupon, 3) << "a balance the answer leaves out stays";
    EXPECT_EQ(m_role->m_items->findItemNum(2), 3);
    EXPECT_EQ(m_shop->getGoldLabel()->getString(), "450");
    EXPECT_EQ(m_shop->getPurchaseCount(1), 2);
    EXPECT_EQ(m_raisedIds, std::vector<unsigned short>{EV_UpdateDiamend::s_eventId});
    EXPECT_EQ(childrenOf<RewardItem>(m_shop).size(), 1u);
    EXPECT_EQ(sentItem("getShopItemList"), listed + 1);
    EXPECT_FALSE(popup()->isVisible());
    // The first frame delivered the purchase's answer; this one delivers the new list, which
    // redraws the tile.
    frames(1);
    EXPECT_TRUE(m_shop->getTile(1)->getBoughtMark()->isVisible());
}

TEST_F(ShopPurchaseTest, ABagThatDoesNotParseLeavesTheBag) {
    // Two ores are put in the bag first, so that a bag left alone can be told from one that was
    // replaced.
    m_role->m_items->addItem(5, 2);
    shopWith(product(1, 20));
    // The malformed case has to run first: it leaves the 2 ores, while the good answer replaces
    // the whole bag, adding 1 potion and dropping the ores it does not name.
    const struct {
        const char* file;
        int potions;
        int ores;
    } cases[] = {{"buyItem2-malformed.xml", 0, 2}, {"buyItem2.xml", 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        answer("buyItem2", c.file, kItemService);
        tapTile(1);
        tap(popup()->getDoneButton());
        frames(1);
        EXPECT_EQ(m_role->m_items->findItemNum(1), c.potions);
        EXPECT_EQ(m_role->m_items->findItemNum(5), c.ores);
        EXPECT_FALSE(popup()->isVisible());
        frames(1);
    }
    EXPECT_EQ(m_role->m_diamond, 40);
    EXPECT_EQ(m_shop->getPurchaseCount(1), 3);
}

// Balance, bag and event are handled as in the shop, but no reward is presented and the popup
// leaves its parent instead of hiding. The balance becomes the 12 named in the answer; it is not
// worked out from the price of 30.
TEST_F(ShopPurchaseTest, ThePaidAnswerInTheTooltipHostPresentsNothing) {
    recordLocal({EV_UpdateDiamend::s_eventId});
    ShopItemCheck* check = tooltipPopup();
    ASSERT_TRUE(check);
    check->setShopItemCheck(1, "Potion", 0, 30, 0, 0, 0, 0, 0, 1);
    setAnswerText("buyItem2", buyAnswer("<result>0</result><diamond>12</diamond><itemID>1</itemID>" +
                                        nested("item", R"(<Items><Item itemIndex="1" num="1"/></Items>)")));
    tap(check->getDoneButton());
    frames(1);
    EXPECT_EQ(m_role->m_diamond, 12);
    EXPECT_EQ(m_role->m_items->findItemNum(1), 1);
    EXPECT_EQ(m_raisedIds, std::vector<unsigned short>{EV_UpdateDiamend::s_eventId});
    EXPECT_TRUE(childrenOf<RewardItem>(m_screen).empty());
    EXPECT_TRUE(childrenOf<ShopItemCheck>(m_screen).empty()) << "removed after use";
}

TEST_F(ShopPurchaseTest, RefusalsAndOddAnswersCloseThePopup) {
    // Results 1, 4 and 7 each have a message. An unknown value, a missing result and a foreign
    // root element show none, but they still close the popup, so the player is never left with a
    // purchase that cannot end.
    const struct {
        const char* name;
        std::string answer;
        std::vector<std::string> boxes;
    } cases[] = {
        {"1", buyAnswer("<result>1</result>"), {"That item is not for sale."}},
        {"4", buyAnswer("<result>4</result>"), {"Not enough coupons."}},
        {"7", buyAnswer("<result>7</result>"), {"Not enough crystals."}},
        {"other value", buyAnswer("<result>42</result>"), {}},
        {"no result", buyAnswer("<gold>1</gold>"), {}},
        {"other root", "<Other><result>1</result></Other>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shopWith(product(1, 20));
        tapTile(1);
        setAnswerText("buyItem2", c.answer);
        tap(popup()->getDoneButton());
        frames(1);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_FALSE(popup()->isVisible());
        EXPECT_EQ(m_role->m_diamond, 0);
        // Boxes are closed after each case, so that the next one finds only its own text.
        closeBoxes();
    }
}

// A failed exchange and a body that is not XML end alike. Unlike a refusal, they keep the popup
// open and clear its busy state, because a popup still busy would ignore the next confirmation.
TEST_F(ShopPurchaseTest, AFailedPurchaseSaysSoAndKeepsThePopup) {
    for (bool transport : {true, false}) {
        SCOPED_TRACE(transport ? "failed exchange" : "not XML");
        shopWith(product(1, 20));
        tapTile(1);
        if (transport) {
            m_backend->setFailure(itemUrl("buyItem2"));
        } else {
            setAnswerText("buyItem2", "<html>");
        }
        tap(popup()->getDoneButton());
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"The connection failed. Try again?"});
        EXPECT_TRUE(popup()->isVisible());
        EXPECT_FALSE(popup()->isBusy()) << "the player may try again";
        closeBoxes();
    }
}

TEST_F(ShopPurchaseTest, AStoreOrderIsHandedToJavaAndPolled) {
    selectServer("");
    logic()->getCurrentServerInfo()->m_serverName = "Tarn";
    shopWith(product(7, 0, 499));
    // Result 99 marks a store order. The id, product and price handed to Java come from this
    // answer and not from the row: gems_499 in place of product 7, and 3000 hundredths, which is
    // 30.0, in place of 499.
    setAnswerText("buyItem2",
                  buyAnswer("<result>99</result><snID>GPA.77</snID><productId>gems_499</productId>"
                            "<price>3000</price><productName>x</productName>"));
    tapTile(1);
    EXPECT_FALSE(popup()->isVisible()) << "a cash product is bought at once";
    EXPECT_EQ(lastItemBody("buyItem2"), "uid=10001&productid=7&num=1&plantform=vovizovo6");
    frames(1);
    ASSERT_EQ(m_paid.size(), 1u);
    const StorePayment::Order& order = m_paid[0];
    EXPECT_EQ(order.roleName, "Aldric");
    EXPECT_EQ(order.userId, "10001");
    EXPECT_EQ(order.serverId, std::to_string(logic()->getCurrentServerInfo()->m_serverID));
    EXPECT_EQ(order.serverName, "Tarn");
    EXPECT_EQ(order.orderId, "GPA.77");
    EXPECT_EQ(order.productId, "gems_499");
    EXPECT_FLOAT_EQ(order.price, 30.0f);
    // The order is registered as open, the state in which it is polled for.
    EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.77"), OrderManager::kOpen);
    EXPECT_FALSE(overlayOpen());
    EXPECT_FALSE(popup()->isBusy());
}

TEST_F(ShopPurchaseTest, AHandOffThatCannotStartLeavesTheOverlayToItsTimeOut) {
    // Both answers ask for a store order, but neither leads to a payment or a registered order.
    // The empty id closes the popup; the missing Java method leaves it open.
    const struct {
        const char* name;
        std::string answer;
        bool javaFound;
        bool popupShown;
    } cases[] = {
        {"empty order id", buyAnswer("<result>99</result><snID></snID><price>100</price>"), true, false},
        {"no Java method", buyAnswer("<result>99</result><snID>GPA.8</snID><price>100</price>"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_javaFound = c.javaFound;
        shopWith(product(1, 20));
        tapTile(1);
        setAnswerText("buyItem2", c.answer);
        tap(popup()->getDoneButton());
        frames(1);
        EXPECT_TRUE(m_paid.empty());
        EXPECT_TRUE(OrderManager::getInstance()->getOrders().empty());
        EXPECT_EQ(popup()->isVisible(), c.popupShown);
        EXPECT_TRUE(overlayOpen());
        // Counts 60 frames for each unit of the time-out and one more to pass it. Nothing else
        // closes the overlay here, so the connection message shows that the time-out ran.
        frames(static_cast<int>(Transferring::kTimeOut * 60) + 1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"The connection failed. Try again?"});
        closeBoxes();
    }
}

TEST_F(ShopPurchaseTest, EveryWayOfTappingTwiceBuysOnce) {
    // The popup is tapped again before and after a frame has run, since a guard that takes effect
    // only on the next frame would miss the first case. The cash tile has no confirmation and
    // needs a guard of its own.
    const struct {
        const char* name;
        bool cash;
        bool sameFrame;
    } cases[] = {
        {"confirm twice in one frame", false, true},
        {"confirm twice in two frames", false, false},
        {"a cash tile twice", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shopWith(product(1, c.cash ? 0 : 20, c.cash ? 499 : 0));
        // The count of requests runs on through the cases, so each one compares with the number at
        // its start.
        int sent = sentItem("buyItem2");
        m_backend->hold(itemUrl("buyItem2"));
        // A refusal ends each case with a visible box and changes no balance, so exactly one box
        // also shows that one answer was handled.
        setAnswerText("buyItem2", buyAnswer("<result>4</result>"));
        if (c.cash) {
            tapTile(1);
            frames(1);
            tapTile(1);
        } else {
            tapTile(1);
            tap(popup()->getDoneButton());
            if (!c.sameFrame) frames(1);
            tap(popup()->getDoneButton());
            tap(popup()->getCancelButton());
            EXPECT_TRUE(popup()->isVisible()) << "cancel waits for the answer";
        }
        // This frame runs while the answer is still held, which gives a wrongly queued second
        // request the chance to go out before the count is taken.
        frames(1);
        EXPECT_EQ(sentItem("buyItem2"), sent + 1);
        m_backend->release(itemUrl("buyItem2"));
        frames(1);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Not enough coupons."});
        closeBoxes();
    }
}

TEST_F(ShopPurchaseTest, TheTooltipsPopupShowsTheProductAndCancelRemovesIt) {
    ShopItemCheck* check = tooltipPopup();
    ASSERT_TRUE(check);
    // The ninth argument is the purchase limit, shown as "Limit 3"; the other tests pass 0 there.
    check->setShopItemCheck(1, "Potion", 0, 30, 0, 0, 0, 0, 3, 1);
    EXPECT_EQ(check->getDescLabel()->getString(), "Restores 20 energy.") << "from the product table";
    EXPECT_EQ(check->getQuotaLabel()->getString(), "Limit 3");
    EXPECT_TRUE(check->getQuotaLabel()->isVisible());
    EXPECT_FLOAT_EQ(check->getPicture()->getScale(), ShopItemCheck::kProductScale);
    tap(check->getCancelButton());
    EXPECT_TRUE(childrenOf<ShopItemCheck>(m_screen).empty());
}

}  // namespace
