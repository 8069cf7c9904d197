/*
 * Keeps store orders by id in one process-wide map: addNewOrder() opens an entry, setOrderState()
 * settles it, and tick() requests the state of the open ones.
 */
#include "Client/ShopScene/OrderManager.h"

#include "Client/ClientLogic.h"

OrderManager* OrderManager::getInstance() {
    static OrderManager s_instance;
    return &s_instance;
}

void OrderManager::addNewOrder(const std::string& orderId) {
    m_orders[orderId] = kOpen;
}

void OrderManager::setOrderState(const std::string& orderId, OrderState state) {
    auto order = m_orders.find(orderId);
    if (order != m_orders.end()) order->second = state;
}

void OrderManager::tick(int ms) {
    m_countdown -= ms;
    if (m_countdown >= 0) return;
    // Restarted before the logic check, so a round without client logic is skipped, not retried on
    // the next tick.
    m_countdown = kPollInterval;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    for (const auto& [orderId, state] : m_orders) {
        if (state == kOpen) logic->getOrderState(orderId);
    }
}

void OrderManager::reset() {
    m_orders.clear();
    m_countdown = kPollInterval;
}
