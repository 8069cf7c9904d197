#pragma once

#include <functional>
#include <string>

// Hands a store order to the Java activity, which runs the payment: its
// static getMainActive gives the activity object, on which onSetPayUser
// names the player and onPay the order. The outcome comes back only
// through the store-purchase confirmation and the order polling.
class StorePayment {
public:
    struct Order {
        std::string roleName;
        std::string userId;
        // The chosen server entry's id as decimal text, and its name.
        std::string serverId;
        std::string serverName;
        std::string orderId;
        std::string productId;
        // In money units.
        float price = 0;
    };
    // True when onPay was called; false when the activity or one of its
    // methods could not be found, which stops the hand-off there.
    using Payer = std::function<bool(const Order& order)>;

    static constexpr const char* kGetMainActiveSignature = "()Ljava/lang/Object;";
    static constexpr const char* kSetPayUserSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    static constexpr const char* kPaySignature = "(Ljava/lang/String;Ljava/lang/String;F)V";

    static bool pay(const Order& order);

    // Tests: see the orders instead of the Java bridge.
    static void setPayer(Payer payer);
    // Back to the Java bridge.
    static void reset();
};
