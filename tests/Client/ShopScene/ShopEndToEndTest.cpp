// The store purchase road from the hub: the shop button, a cash tile
// tapped twice while its purchase is out, the hand-off to Java, the order
// polled until it is credited, and the store's confirmation; and the same
// through the MyCard channel.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/PaySelect.h"
#include "Client/ShopScene/ShopItem.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopProduct.h"
#include "Client/ShopScene/ShopScene.h"
#include "ShopTest.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {

// These tests run whole purchases against prepared server answers: each one opens the shop through
// the hub's button, taps tile 1, then checks the requests sent, the order recorded for payment
// and, for the store order, its state. The list answer must be in place before the shop opens,
// because openFromHub expects its three products. Answers are swapped between frame steps, and
// kFramesPerPoll frames span one poll: the division drops its remainder, so 1 is added to get past
// the interval.
constexpr int kFramesPerPoll = OrderManager::kPollInterval / 16 + 1;

class ShopEndToEndTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        answer("getShopItemList", "getShopItemList.xml", kItemService);
        showHub();
        answerPolls();
    }
    // The hub's shop button, tapped twice: one shop.
    void openFromHub() {
        tapButton("btnShopView");
        tapButton("btnShopView");
        frames(1);
        m_shop = dynamic_cast<ShopScene*>(runningLayer());
        ASSERT_TRUE(m_shop);
        // Two scenes are the hub and one shop; a second tap that opened another shop would make
        // three.
        ASSERT_EQ(Director::getInstance()->getSceneCount(), 2u);
        frames(1);
        // Tile 1 sells product 3, not product 1, and 0 stands for a tile without a product.
        ASSERT_EQ(shownProducts(), (std::vector<int>{3, 1, 2, 0, 0, 0}));
    }
};

TEST_F(ShopEndToEndTest, AStorePurchaseIsPaidOnceAndPolledUntilCredited) {
    openFromHub();
    EXPECT_EQ(m_shop->getTile(1)->getPriceLabel()->getString(), ShopProduct::moneyText(4.99));
    EXPECT_TRUE(m_shop->getTile(2)->getBoughtMark()->isVisible()) << "two bought of product 1";

    // Holding the answer keeps the purchase pending, so the second tap meets a request that is
    // still out. Without the hold, the first frame could finish it and the test would prove
    // nothing.
    m_backend->hold(itemUrl("buyItem2"));
    answer("buyItem2", "buyItem2-store-order.xml", kItemService);
    tapTile(1);
    frames(1);
    tapTile(1);
    frames(1);
    EXPECT_EQ(sentItem("buyItem2"), 1);
    m_backend->release(itemUrl("buyItem2"));
    frames(1);
    ASSERT_EQ(m_paid.size(), 1u);
    EXPECT_EQ(m_paid[0].orderId, "GPA.1");
    EXPECT_EQ(m_paid[0].productId, "diamonds_499");
    EXPECT_FLOAT_EQ(m_paid[0].price, 4.99f);
    EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.1"), OrderManager::kOpen);

    // Each answer is set before the frames that poll for it. An open order is asked for again,
    // while the 560 answer settles it and ends the polling.
    answer("getOrderState", "getOrderState-open.xml", kItemService);
    frames(kFramesPerPoll);
    EXPECT_EQ(sentItem("getOrderState"), 1);
    EXPECT_EQ(lastItemBody("getOrderState"), "uid=10001&sId=GPA.1");
    answer("getOrderState", "getOrderState-560.xml", kItemService);
    frames(kFramesPerPoll);
    EXPECT_EQ(sentItem("getOrderState"), 2);
    frames(1);
    EXPECT_EQ(m_role->m_diamond, 560);
    EXPECT_EQ(m_shop->getDiamondLabel()->getString(), "560");
    EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.1"), OrderManager::kSettled);
    frames(2 * kFramesPerPoll);
    EXPECT_EQ(sentItem("getOrderState"), 2) << "a credited order is not asked for again";

    answer("PurchaseItemGooglePlay2", "PurchaseItemGooglePlay2.xml", "itemservice.asmx");
    logic()->googlePlayPayOk("GPA.1", "{\"orderId\":\"GPA.1\"}", "c2lnbg==");
    EXPECT_EQ(m_backend->sent().back().url, url("PurchaseItemGooglePlay2", "itemservice.asmx"));
}

TEST_F(ShopEndToEndTest, AMyCardPurchaseGoesThroughItsChannel) {
    allowMixedPayment();
    openFromHub();
    answer("buyItemWithMyCard2", "buyItemWithMyCard2.xml", kItemService);
    // The same tile sends buyItem2 at once in the test above; with mixed payment allowed it opens
    // the channel popup and nothing is bought until a channel is chosen.
    tapTile(1);
    ASSERT_TRUE(channelPopup());
    tap(channelPopup()->getMyCardButton());
    frames(1);
    EXPECT_EQ(sentItem("buyItemWithMyCard2"), 1);
    EXPECT_EQ(sentItem("buyItem2"), 0);
    ASSERT_EQ(m_paid.size(), 1u);
    EXPECT_EQ(m_paid[0].orderId, "MC.5");
    // What the Java side's channel query reads, once.
    EXPECT_TRUE(logic()->isSelectMyCardPay(true));
    EXPECT_FALSE(logic()->isSelectMyCardPay(true));
}

}  // namespace
