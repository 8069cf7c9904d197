// Store purchases: the payment channel chosen per purchase, the store
// confirmation, the order states and their polling.
#include "Battle/Role.h"
#include "Client/ClientNatives.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ShopScene/OrderManager.h"
#include "Client/ShopScene/ShopVipPage.h"
#include "Client/WebSettings.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "PlayerRecordsTest.h"

namespace {

// Runs store purchases against canned server answers and checks what was sent, what was logged and
// what the hero gained. A purchase passes through three stages here: the queue of channel choices,
// the signed confirmation, and the order state that brings the credit. The fixture fixes the salt
// and the user id, which the expected request bodies and signature depend on. A request's answer
// is queued before the frame that handles it. Tutorial step, choices and orders live in shared
// objects, so the table tests set them again for every row.
constexpr const char* kSalt = "Salt=&+14chars";
constexpr const char* kOrder = "GPA.1234-5678";
constexpr const char* kPurchase = "{\"orderId\":\"GPA.1234-5678\",\"purchaseToken\":\"tok-secret\"}";
// kPurchase as it must appear in a form body: braces, quotes, colons and the comma are
// percent-encoded ({ becomes %7B, " becomes %22), while letters, digits, "." and "-" stay as they
// are.
constexpr const char* kPurchaseForm =
    "%7B%22orderId%22%3A%22GPA.1234-5678%22%2C%22purchaseToken%22%3A%22tok-secret%22%7D";
constexpr const char* kSignature = "c2lnbmF0dXJl";
// MD5 of the order id followed by the salt.
constexpr const char* kSignature2 = "094addf8016f0649e4165ebdba5c792d";
// Server 3 of the canned list mixes the channels, server 7 does not.
constexpr int kMixingServer = 3;
constexpr int kStoreOnlyServer = 7;
// With an interval of 10 000 ms this gives 10000 / 16 + 1 = 626. The division rounds down, so the
// extra frame makes sure that frames of 16 ms reach past the interval.
constexpr int kFramesPerPoll = OrderManager::kPollInterval / 16 + 1;

class PurchaseTest : public PlayerRecordsTest {
protected:
    PurchaseTest() {
        WebSettings::setSigningSalt(kSalt);
        logic().setUserId("10001");
        logic().installLocalEventHandle(
            EventCallback(EV_UpdateDiamend::s_eventId, EventHandler(this, &PurchaseTest::onDiamonds)));
    }
    ~PurchaseTest() override {
        // The handler is bound to this object, so it is taken off before the object goes. The same
        // event id, object and method are given again to name the handler installed by the
        // constructor.
        logic().uninstallLocalEventHandle(
            EventCallback(EV_UpdateDiamend::s_eventId, EventHandler(this, &PurchaseTest::onDiamonds)));
    }

    // The canned server list, with one of its servers selected.
    void selectServer(int id) {
        web().addAnswer(entryUrl("getServerData"), answer("getServerData.xml"));
        logic().getServerData();
        // The list has to arrive before a server can be picked from it by id.
        frames(1);
        logic().selectServerInfo(id);
        nextHost();
    }
    // Asks for the state of order "GPA.1" and runs the frame that handles the answer, so callers
    // can check the effects at once. They add that order to the OrderManager first, because they
    // look it up there afterwards.
    void answerOrder(const std::string& body) {
        nextHost();
        web().addAnswer(url("getOrderState", "ItemService.asmx"), body);
        logic().getOrderState("GPA.1");
        frames(1);
    }
    // Looks through the whole log rather than from an offset, so a false result means the text was
    // not logged at any point of the test.
    bool lineContains(const std::string& part) const {
        for (const std::string& line : lines()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Keeps every value instead of the last one, so that comparing with {980} also fails when the
    // event comes twice.
    void onDiamonds(EV_UpdateDiamend* event) { m_diamonds.push_back(event->diamond); }

    std::vector<int> m_diamonds;
};

TEST_F(PurchaseTest, AChoiceIsGivenOnlyWhileTheServerMixesTheChannelsPastStepSixtyNine) {
    using Choices = std::list<bool>;
    const struct {
        const char* name;
        int server;
        int step;
        Choices choices;
        // Passed on to isSelectMyCardPay: true removes the choice that is returned, false leaves
        // it in the queue.
        bool take;
        bool chosen;
        // Tells a false that was taken from the queue apart from a false given because no choice
        // applies. "the store taken" turns {false, true} into {true}, while "step 69" also answers
        // false but keeps both entries.
        Choices left;
    } cases[] = {
        {"taken", kMixingServer, 70, {true, false}, true, true, {false}},
        {"peeked", kMixingServer, 70, {true, false}, false, true, {true, false}},
        {"the store taken", kMixingServer, 90, {false, true}, true, false, {true}},
        {"none pending", kMixingServer, 70, {}, true, false, {}},
        {"step 69", kMixingServer, 69, {true, false}, true, false, {true, false}},
        {"not mixed", kStoreOnlyServer, 70, {true, false}, true, false, {true, false}},
        {"no server", 0, 70, {true}, true, false, {true}},
    };
    for (const auto& c : cases) {
        if (c.server) selectServer(c.server);
        Tutorial::setTutorialStep(c.step, true);
        // The getter returns the queue itself, so this assignment also drops what the row before
        // left in it.
        logic().getPayChoices() = c.choices;
        EXPECT_EQ(logic().isSelectMyCardPay(c.take), c.chosen) << c.name;
        EXPECT_EQ(logic().getPayChoices(), c.left) << c.name;
    }
}

TEST_F(PurchaseTest, TheJavaSideTakesTheOldestChoiceThroughItsNative) {
    selectServer(kMixingServer);
    Tutorial::setTutorialStep(70, true);
    // The choices are set through logic() and read through the native interface, so both must be
    // the same object.
    ASSERT_EQ(ClientNatives::getInstance(), static_cast<ClientNatives*>(&logic()));
    logic().getPayChoices() = {true, false};
    EXPECT_EQ(ClientNatives::getInstance()->isSelectMyCardPay(), 1);
    EXPECT_EQ(logic().getPayChoices(), (std::list<bool>{false}));
    // An empty queue would answer 0 as well; the size checked before and after shows that this 0
    // is the stored false.
    EXPECT_EQ(ClientNatives::getInstance()->isSelectMyCardPay(), 0);
    EXPECT_TRUE(logic().getPayChoices().empty());
}

TEST_F(PurchaseTest, TheStoreConfirmationIsSignedAndItsSecretsStayOutOfTheLog) {
    nextHost();
    const std::string confirm = url("PurchaseItemGooglePlay2", "itemservice.asmx");
    web().addAnswer(confirm, answer("PurchaseItemGooglePlay2.xml"));
    auto hero = std::make_shared<Role>();
    // A known starting amount, so that a credit given too early would show at the end.
    hero->m_diamond = 10;
    logic().setOwnRole(hero);
    ClientNatives::getInstance()->googlePlayPayOk(kOrder, kPurchase, kSignature);
    frames(1);

    // back() on an empty list is undefined, so the test has to stop here if nothing was sent.
    ASSERT_FALSE(web().sent().empty());
    const auto& sent = web().sent().back();
    const std::string body = std::string("uid=10001&snId=") + kOrder + "&purchaseInfo=" + kPurchaseForm +
                             "&signature=" + kSignature + "&signature2=" + kSignature2 +
                             "&plantfrom=vovizovo6";
    EXPECT_EQ(sent.url, confirm);
    EXPECT_TRUE(sent.post);
    EXPECT_EQ(sent.body, body);
    // Ties the constant to its inputs: the hash is taken over the raw order id and salt, with the
    // salt's "=&+" not encoded.
    EXPECT_EQ(ClientLogic::stringGetMd5(std::string(kOrder) + kSalt), kSignature2);
    // The log names the address but gives the body by its size alone.
    EXPECT_TRUE(linesInOrder({"googlePlayPayOk", "googlePlayPayOk url:[" + confirm + "]",
                              "googlePlayPayOk data:[size:" + std::to_string(body.size()) + "]",
                              "googlePlayPayOkResult Ok"}));
    // "tok-secret" reads the same raw and percent-encoded, so one search covers both forms. The
    // field name "purchaseInfo" would reveal a logged body even if its values were cut.
    for (const char* secret : {"tok-secret", kSignature, kSignature2, "purchaseInfo"})
        EXPECT_FALSE(lineContains(secret)) << secret << " was logged";
    EXPECT_EQ(hero->m_diamond, 10) << "the credit comes with the order's state";
}

TEST_F(PurchaseTest, AConfirmationTheServerRefusesOrCannotTakeIsLoggedAsFailed) {
    const struct {
        const char* name;
        std::string body;
        const char* line;
    } cases[] = {
        {"refused", answer("PurchaseItemGooglePlay2-refused.xml"), "googlePlayPayOkResult Fail"},
        {"html", answer("html.txt"), "googlePlayPayOkResult Fail"},
        {"failed exchange", kFails, "response failed"},
    };
    for (const auto& c : cases) {
        nextHost();
        // The log keeps growing over the rows, so the searches below start at this row's first
        // line. Otherwise a failure logged by an earlier row would satisfy a later one.
        size_t from = lines().size();
        const std::string confirm = url("PurchaseItemGooglePlay2", "itemservice.asmx");
        // kFails marks a row whose exchange fails instead of returning a body. Such a row logs
        // "response failed" in place of a result line.
        if (c.body == kFails) {
            web().addFailure(confirm, "refused");
        } else {
            web().addAnswer(confirm, c.body);
        }
        logic().googlePlayPayOk(kOrder, kPurchase, kSignature);
        frames(1);
        EXPECT_TRUE(linesInOrder({c.line}, from)) << c.name;
        EXPECT_FALSE(linesInOrder({"googlePlayPayOkResult Ok"}, from)) << c.name;
        EXPECT_FALSE(overlayOpen()) << c.name;
    }
}

TEST_F(PurchaseTest, AnOrderAnswerCreditsSettlesOrLeavesTheOrder) {
    using State = OrderManager::OrderState;
    const struct {
        const char* name;
        std::string body;
        // Values expected after the answer, starting from 10 diamonds, 30 energy and 0 for the
        // other two. The answer carries totals, not additions: "credited" ends at 980 diamonds,
        // not 990.
        int diamonds, energy, firstRecharge, freeDraw;
        std::vector<int> diamondEvents;
        int dailyRefreshes;
        // An order reported as failed is settled too, though nothing is credited. An answer that
        // can't be read or names no order leaves it open, so it can be asked for again.
        State state;
    } cases[] = {
        {"credited", answer("getOrderState-credited.xml"), 980, 60, 1, 2, {980}, 1, OrderManager::kSettled},
        {"only diamonds",
         answer("getOrderState-diamonds.xml"),
         640,
         30,
         0,
         0,
         {640},
         1,
         OrderManager::kSettled},
        {"failed", answer("getOrderState-failed.xml"), 10, 30, 0, 0, {}, 0, OrderManager::kSettled},
        {"still open", answer("getOrderState-open.xml"), 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
        {"no order id", answer("getOrderState-no-order.xml"), 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
        {"no result", answer("getOrderState-no-result.xml"), 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
        {"other root", answer("getOrderState-other-root.xml"), 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
        {"html", answer("html.txt"), 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
        {"failed exchange", kFails, 10, 30, 0, 0, {}, 0, OrderManager::kOpen},
    };
    for (const auto& c : cases) {
        auto hero = std::make_shared<Role>();
        hero->m_diamond = 10;
        hero->m_enegy = 30;
        logic().setOwnRole(hero);
        logic().setFstRecharge(0);
        logic().setFreeCashapon(0);
        // Without the reset, an order settled by one row would still be settled when a later row
        // expects it to be open.
        OrderManager::getInstance()->reset();
        OrderManager::getInstance()->addNewOrder("GPA.1");
        m_diamonds.clear();
        // Requests add up over the rows, so the check below compares the difference with this
        // count.
        int dailies = sentCount("getUserDayly");

        if (c.body == kFails) {
            nextHost();
            web().addFailure(url("getOrderState", "ItemService.asmx"), "refused");
            logic().getOrderState("GPA.1");
            frames(1);
        } else {
            answerOrder(c.body);
        }
        EXPECT_EQ(hero->m_diamond, c.diamonds) << c.name;
        EXPECT_EQ(hero->m_enegy, c.energy) << c.name;
        EXPECT_EQ(logic().getFstRecharge(), c.firstRecharge) << c.name;
        EXPECT_EQ(logic().getFreeCashapon(), c.freeDraw) << c.name;
        EXPECT_EQ(m_diamonds, c.diamondEvents) << c.name;
        EXPECT_EQ(sentCount("getUserDayly") - dailies, c.dailyRefreshes) << c.name;
        // at() throws for an unknown id, so this also shows that a settled order stays in the
        // table.
        EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.1"), c.state) << c.name;
    }
    EXPECT_EQ(lastBody("getOrderState"), "uid=10001&sId=GPA.1");
}

TEST_F(PurchaseTest, ACreditedOrderHandsTheSweepsAndVipPointsToTheirScreens) {
    // With no role to credit, the sweeps, the VIP points and the diamond event must still get
    // through, and the order must still settle.
    logic().setOwnRole(nullptr);
    OrderManager::getInstance()->addNewOrder("GPA.1");
    answerOrder(answer("getOrderState-credited.xml"));
    EXPECT_EQ(ShopVipPage::getVipRecord(), 2400);
    EXPECT_EQ(LevelSelectScene::getReapAmount(), 5);
    EXPECT_EQ(m_diamonds, (std::vector<int>{980})) << "told without a role too";
    EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.1"), OrderManager::kSettled);
}

// The poller asks for every open order once per 10 000 ms of frames until
// an answer settles it.
TEST_F(PurchaseTest, APendingOrderIsPolledEveryTenThousandMillisecondsUntilSettled) {
    nextHost();
    web().addAnswer(url("getOrderState", "ItemService.asmx"), answer("getOrderState-open.xml"));
    OrderManager::getInstance()->addNewOrder("GPA.1");
    // This counter hides the fixture's frames() method, which is why the calls below name its
    // class.
    int frames = 0;
    // The first request may come at any point within the interval. The bound ends the loop if none
    // comes, and the assertion below then fails instead of the test hanging.
    while (sentCount("getOrderState") == 0 && frames <= kFramesPerPoll) {
        PlayerRecordsTest::frames(1);
        ++frames;
    }
    ASSERT_EQ(sentCount("getOrderState"), 1) << "asked within one interval";
    EXPECT_EQ(lastBody("getOrderState"), "uid=10001&sId=GPA.1");

    // Counted from the frame of the first request, 625 frames bring no second one and the 626th
    // does.
    PlayerRecordsTest::frames(kFramesPerPoll - 1);
    EXPECT_EQ(sentCount("getOrderState"), 1);
    PlayerRecordsTest::frames(1);
    EXPECT_EQ(sentCount("getOrderState"), 2) << "still open, asked again";

    nextHost();
    web().addAnswer(url("getOrderState", "ItemService.asmx"), answer("getOrderState-credited.xml"));
    PlayerRecordsTest::frames(kFramesPerPoll);
    EXPECT_EQ(sentCount("getOrderState"), 3);
    // The third request went out in the last frame above; its answer needs one more to settle the
    // order.
    PlayerRecordsTest::frames(1);
    EXPECT_EQ(OrderManager::getInstance()->getOrders().at("GPA.1"), OrderManager::kSettled);
    PlayerRecordsTest::frames(2 * kFramesPerPoll);
    EXPECT_EQ(sentCount("getOrderState"), 3) << "a settled order is not asked for again";
}

TEST_F(PurchaseTest, TheOlderStoresReportSendsItsFieldsAndLogsNoReceipt) {
    nextHost();
    web().addAnswer(url("PurchaseItem", "ItemService.asmx"), answer("PurchaseItemGooglePlay2.xml"));
    logic().appStroePurches("SN-9", "gem_pack_1", "receipt+data/==");
    frames(1);
    EXPECT_EQ(web().sent().back().url, url("PurchaseItem", "ItemService.asmx"));
    // "+", "/" and "=" must be encoded as %2B, %2F and %3D; a bare "+" in a form body would be
    // read as a space.
    EXPECT_EQ(web().sent().back().body,
              "uid=10001&snId=SN-9&itemID=gem_pack_1&receiptData=receipt%2Bdata%2F%3D%3D");
    // Matches the start of the receipt's text as well as the field name "receiptData", so a logged
    // body fails here too.
    EXPECT_FALSE(lineContains("receipt"));
}

}  // namespace
