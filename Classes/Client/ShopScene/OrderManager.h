#pragma once

#include <map>
#include <string>

// The store orders of this process: every order the purchase popup handed
// to the store, pending until the game server reports it credited or
// failed. Every 10 000 ms of client ticks it asks the server for the state
// of each pending order, in ascending order of the ids. Orders are never
// removed, and live only as long as the process.
class OrderManager {
public:
    enum OrderState { kOpen = 0, kSettled = 1 };
    static constexpr int kPollInterval = 10000;

    static OrderManager* getInstance();

    // Pending from now on, also when the order was settled before.
    void addNewOrder(const std::string& orderId);
    // Unknown ids are ignored.
    void setOrderState(const std::string& orderId, OrderState state);
    const std::map<std::string, OrderState>& getOrders() const { return m_orders; }
    // The overshoot of an expired countdown is not carried over.
    void tick(int ms);

    // Tests: no orders, a full interval to go.
    void reset();

private:
    OrderManager() = default;

    std::map<std::string, OrderState> m_orders;
    int m_countdown = kPollInterval;
};
