// The payment channel choice of cash purchases on a server that mixes
// channels: the choice recorded and read by this purchase only.
#include <gtest/gtest.h>

#include "Client/CommonUI/Tutorial.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/PaySelect.h"
#include "Client/ShopScene/ShopItemCheck.h"
#include "Client/ShopScene/ShopScene.h"
#include "ShopTest.h"
#include "platform/nodes/Scene.h"

using namespace engine;

namespace {

// Buys from an open shop on a server with mixed payment and checks which purchase method is sent.
// The list from getPayChoices() links popup and purchase: showing the popup empties it, a tap adds
// the choice, and true stands for the buyItemWithMyCard2 method.
class ShopChannelTest : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        allowMixedPayment();
    }
    // A shop selling a cash product on tile 1 and a diamond one on tile 2.
    void openProducts() {
        std::vector<Row> products = rows(2);
        products[0].cash = 499;
        products[0].diamond = 0;
        openShop(products);
        setAnswerText("buyItem2", buyAnswer("<result>4</result>"));
        setAnswerText("buyItemWithMyCard2", buyAnswer("<result>4</result>"));
    }
    // Returned by reference, so a test can plant entries as well as read them.
    std::list<bool>& choices() { return logic()->getPayChoices(); }
};

TEST_F(ShopChannelTest, TheChosenChannelPicksThePurchaseMethod) {
    const struct {
        const char* name;
        bool myCard;
        const char* method;
        std::string body;
    } cases[] = {
        {"app store", false, "buyItem2", "uid=10001&productid=1&num=1&plantform=vovizovo6"},
        {"MyCard", true, "buyItemWithMyCard2", "uid=10001&productid=1&num=1&serverId=%d&plantform=vovizovo6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openProducts();
        // Stale entries from earlier choices. If showing the popup did not clear them, the
        // purchase could read one of these instead of the tap that follows.
        choices() = {true, true};
        tapTile(1);
        PaySelect* channel = channelPopup();
        ASSERT_TRUE(channel);
        EXPECT_TRUE(choices().empty()) << "every showing empties the list";
        EXPECT_EQ(channel->getPosition(), Point(480, 320));
        EXPECT_EQ(channel->getTitle()->getString(), "Choose how to pay");
        EXPECT_EQ(sentItem(c.method), 0) << "nothing is bought before the choice";
        int sent = sentItem(c.method);
        ControlButton* button = c.myCard ? channel->getMyCardButton() : channel->getStoreButton();
        tap(button);
        // The popup is still there until the next frame, so a quick second tap does reach it. It
        // must add no second choice and send no second purchase.
        tap(button);
        EXPECT_EQ(choices(), std::list<bool>{c.myCard});
        EXPECT_EQ(sentItem(c.method), sent + 1) << "the second tap chooses nothing";
        std::string body = c.body;
        // The server id is known only at run time, so %d marks its place in the expected body. The
        // store's body has no such mark and is compared as it is.
        std::string::size_type server = body.find("%d");
        if (server != std::string::npos)
            body.replace(server, 2, std::to_string(logic()->getCurrentServerInfo()->m_serverID));
        EXPECT_EQ(lastItemBody(c.method), body);
        frames(1);
        EXPECT_FALSE(channelPopup());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Not enough coupons."});
        closeBoxes();
    }
}

TEST_F(ShopChannelTest, ClosingTheChoiceBuysNothingAndLetsThePlayerTryAgain) {
    openProducts();
    tapTile(1);
    tap(channelPopup()->getCloseButton());
    frames(1);
    EXPECT_FALSE(channelPopup());
    EXPECT_TRUE(choices().empty());
    EXPECT_EQ(sentItem("buyItem2") + sentItem("buyItemWithMyCard2"), 0);
    // A purchase popup left busy would refuse the next attempt, so closing the choice has to
    // release it.
    EXPECT_FALSE(m_shop->getPurchasePopup()->isBusy());
    // The second tap comes while the choice is already open and must not put another one on top.
    tapTile(1);
    tapTile(1);
    EXPECT_EQ(childrenOf<PaySelect>(m_shop).size(), 1u) << "one choice at a time";
}

TEST_F(ShopChannelTest, AChoiceLeftByAnotherPurchaseIsNotRead) {
    openProducts();
    // true would mean buyItemWithMyCard2. The diamond purchase below has to go through buyItem2 in
    // spite of it, which shows that the entry was not read.
    choices() = {true};
    tapTile(2);
    EXPECT_FALSE(channelPopup()) << "a diamond product asks for no channel";
    tap(m_shop->getPurchasePopup()->getDoneButton());
    EXPECT_EQ(sentItem("buyItem2"), 1);
    EXPECT_EQ(sentItem("buyItemWithMyCard2"), 0);
}

TEST_F(ShopChannelTest, WithoutMixedPaymentACashProductGoesToTheStore) {
    const struct {
        const char* name;
        int mix;
        int step;
    } cases[] = {{"flag off", 0, 91}, {"early tutorial", 1, 69}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logic()->getCurrentServerInfo()->MyCardGPMix = c.mix;
        Tutorial::setTutorialStep(c.step, true);
        openProducts();
        // Purchases are compared with the count before the tap, so one sent in an earlier case
        // does not matter.
        int sent = sentItem("buyItem2");
        choices() = {true};
        tapTile(1);
        EXPECT_FALSE(channelPopup());
        EXPECT_EQ(sentItem("buyItem2"), sent + 1);
        // The planted entry is neither used nor removed: the list is emptied when the popup shows,
        // and here it never does.
        EXPECT_EQ(choices(), std::list<bool>{true});
        // Lets the answer's message box appear, so it can be closed before the next case opens its
        // shop.
        frames(1);
        closeBoxes();
    }
}

}  // namespace
