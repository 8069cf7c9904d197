#pragma once

#include <map>
#include <string>

// The poller of the shop's open store orders; it stands in for the shop's
// poller until the shop screens are built. Every 10 000 ms of ticks it asks
// the client logic for the state of each order still open.
class OrderManager {
public:
    enum OrderState { kOpen = 0, kSettled = 1 };
    static constexpr int kPollInterval = 10000;

    static OrderManager* getInstance();

    // An order the shop opened.
    void addOrder(const std::string& orderId);
    // Unknown ids are ignored.
    void setOrderState(const std::string& orderId, OrderState state);
    const std::map<std::string, OrderState>& getOrders() const { return m_orders; }
    void tick(int ms);

    // Tests: no orders, a full interval to go.
    void reset();

private:
    OrderManager() = default;

    std::map<std::string, OrderState> m_orders;
    int m_countdown = kPollInterval;
};
