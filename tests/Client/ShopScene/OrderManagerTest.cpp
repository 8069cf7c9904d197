// The open-order poller: every 10 000 ms of client ticks one state request
// per pending order, in ascending order of the ids, until an answer
// settles the order.
#include <gtest/gtest.h>

#include "Battle/Role.h"
#include "Client/ShopScene/OrderManager.h"
#include "ShopTest.h"
#include "platform/net/HttpClient.h"

using namespace engine;

namespace {

// 625 ticks of 16 ms are exactly 10 000 ms, which is not below 0 yet.
constexpr int kFramesToFirstPoll = OrderManager::kPollInterval / 16 + 1;

// Counts client ticks up to the poll and reads the state requests from the recorded traffic. The
// order manager is a single shared object, so each test calls reset() first to get an empty order
// list and a full countdown.
class OrderManagerTest : public ShopTest {
protected:
    OrderManager* orders() const { return OrderManager::getInstance(); }
    // The bodies in the order they were sent, which is what lets a test check the order of
    // polling.
    std::vector<std::string> polledOrders() const {
        std::vector<std::string> ids;
        for (const HubBackend::Sent& sent : m_backend->sent()) {
            if (sent.url == itemUrl("getOrderState")) ids.push_back(sent.body);
        }
        return ids;
    }
    // An answer that names its order and a state but brings no new diamond balance.
    static std::string settled(const std::string& orderId, int state) {
        return "<OrderStateResult><result>" + std::to_string(state) + "</result><snId>" + orderId +
               "</snId></OrderStateResult>";
    }
};

TEST_F(OrderManagerTest, PendingOrdersAreAskedForEveryTenSecondsInIdOrder) {
    orders()->reset();
    // With the answers held, no order gets settled and the second poll has the same two to ask
    // for.
    m_backend->hold(itemUrl("getOrderState"));
    orders()->addNewOrder("GPA.2");
    orders()->addNewOrder("GPA.1");
    orders()->addNewOrder("GPA.3");
    // A settled order stays in the list but is left out of the polls, so of the three only GPA.1
    // and GPA.2 are asked for.
    orders()->setOrderState("GPA.3", OrderManager::kSettled);
    orders()->setOrderState("GPA.9", OrderManager::kSettled);
    EXPECT_EQ(orders()->getOrders().size(), 3u) << "an unknown id adds nothing";

    // After 625 ticks the countdown stands at exactly 0 and nothing is sent. The 626th takes it
    // below zero and polls.
    frames(kFramesToFirstPoll - 1);
    EXPECT_TRUE(polledOrders().empty());
    frames(1);
    EXPECT_EQ(polledOrders(), (std::vector<std::string>{"uid=10001&sId=GPA.1", "uid=10001&sId=GPA.2"}));
    // The countdown is set back to the full interval, and the overshoot of the last tick is not
    // carried over. The next poll again takes 626 ticks.
    frames(kFramesToFirstPoll - 1);
    EXPECT_EQ(polledOrders().size(), 2u) << "the countdown starts again at 10 000";
    frames(1);
    EXPECT_EQ(polledOrders().size(), 4u);
}

TEST_F(OrderManagerTest, EachAnswerSettlesItsOwnOrderInAnyOrder) {
    // The engine's scripted back end answers each request in turn and lets
    // the test release them in reverse.
    HttpClient::getInstance()->setBackend(m_web);
    // Set before the poll, so that both answers wait and the test can pick which one arrives
    // first.
    m_web->holdAnswers(true);
    m_web->addAnswer(itemUrl("getOrderState"),
                     "<OrderStateResult><result>2</result><snId>GPA.1</snId><diamend>560</diamend>"
                     "</OrderStateResult>");
    m_web->addAnswer(itemUrl("getOrderState"), settled("GPA.2", 3));
    orders()->reset();
    orders()->addNewOrder("GPA.1");
    orders()->addNewOrder("GPA.2");
    // The index the next request will have. The poll goes in id order, so this is GPA.1 and the
    // one after it is GPA.2.
    size_t first = m_web->sent().size();
    frames(kFramesToFirstPoll);
    ASSERT_EQ(m_web->heldCount(), 2u);
    // Releases the second answer first. It must settle GPA.2 by the id in the answer; matching by
    // order of sending would settle GPA.1.
    ASSERT_TRUE(m_web->release(first + 1));
    frames(1);
    EXPECT_EQ(orders()->getOrders().at("GPA.2"), OrderManager::kSettled);
    EXPECT_EQ(orders()->getOrders().at("GPA.1"), OrderManager::kOpen);
    ASSERT_TRUE(m_web->release(first));
    frames(1);
    EXPECT_EQ(orders()->getOrders().at("GPA.1"), OrderManager::kSettled);
    // The diamond balance from the answer's diamend element reaches the role when the order is
    // settled.
    EXPECT_EQ(m_role->m_diamond, 560);

    // Adding an id that is already settled opens it again, so it will be polled once more.
    orders()->addNewOrder("GPA.2");
    EXPECT_EQ(orders()->getOrders().at("GPA.2"), OrderManager::kOpen) << "added again, pending again";
}

TEST_F(OrderManagerTest, AnExpiredCountdownWithNothingPendingSendsNothing) {
    orders()->reset();
    frames(kFramesToFirstPoll);
    EXPECT_TRUE(polledOrders().empty());
    orders()->addNewOrder("GPA.5");
    // An empty poll restarts the countdown too. An order added right after it therefore waits the
    // full interval instead of being asked for at once.
    frames(kFramesToFirstPoll - 1);
    EXPECT_TRUE(polledOrders().empty()) << "the countdown restarted at the empty poll";
    frames(1);
    EXPECT_EQ(polledOrders(), std::vector<std::string>{"uid=10001&sId=GPA.5"});
}

}  // namespace
