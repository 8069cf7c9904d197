#pragma once

#include <string>

class TiXmlElement;

// One product of the shop as a product row ("Table") gives it. A product
// is paid in the first of its six prices, in the order below, that is not
// 0; cash prices are in hundredths of the money unit.
struct ShopProduct {
    enum class Currency { Gold, Diamond, Cash, Coupon, Runestone, Crystal, None };

    int productId = 0;
    std::string name;
    int gold = 0;
    int diamond = 0;
    int cash = 0;
    int coupon = 0;
    int runestone = 0;
    int crystal = 0;
    // 0: no limit.
    int limit = 0;
    int itemId = 0;
    int number = 0;
    // The tab that lists the row.
    int type = 0;

    // Every value from the text of its child; missing ones read 0 or "".
    static ShopProduct fromRow(const TiXmlElement* row);
    // The UI message "MONEY_FOMAT" filled with an amount of money units.
    static std::string moneyText(double units);

    Currency currency() const;
    // The price in the paying currency; 0 without one.
    int price() const;
    // A row a tile can show: an id, a name and a price.
    bool showable() const;
};
