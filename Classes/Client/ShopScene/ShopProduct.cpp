/*
 * Turns one product row of a server answer into a plain value and works out what the player pays
 * for it. The choice of the paying currency is made in currency() alone. price() and showable()
 * both ask it, so a change to the order of currencies there carries through to them.
 */
#include "Client/ShopScene/ShopProduct.h"

#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Model/GameRes.h"

// A null row gives a default product, which showable() turns down because its id is 0.
ShopProduct ShopProduct::fromRow(const TiXmlElement* row) {
    ShopProduct product;
    if (!row) return product;
    product.productId = WebAnswer::childInt(row, "productId");
    product.name = WebAnswer::childText(row, "productName");
    product.gold = WebAnswer::childInt(row, "goldPrice");
    product.diamond = WebAnswer::childInt(row, "diamendPrice");
    product.cash = WebAnswer::childInt(row, "cash");
    product.coupon = WebAnswer::childInt(row, "coupon");
    product.runestone = WebAnswer::childInt(row, "runestone");
    product.crystal = WebAnswer::childInt(row, "crystal");
    product.limit = WebAnswer::childInt(row, "limit");
    product.itemId = WebAnswer::childInt(row, "itemID");
    product.number = WebAnswer::childInt(row, "number");
    product.type = WebAnswer::childInt(row, "type");
    return product;
}

std::string ShopProduct::moneyText(double units) {
    return tolerantFormat(GameRes::resGetUIMessage("MONEY_FOMAT", true), units);
}

// The test is for non-zero, not for positive. With gold 0, diamond 30 and coupon 50 this gives
// Diamond, price() returns 30 and the coupon price plays no part.
ShopProduct::Currency ShopProduct::currency() const {
    if (gold != 0) return Currency::Gold;
    if (diamond != 0) return Currency::Diamond;
    if (cash != 0) return Currency::Cash;
    if (coupon != 0) return Currency::Coupon;
    if (runestone != 0) return Currency::Runestone;
    if (crystal != 0) return Currency::Crystal;
    return Currency::None;
}

int ShopProduct::price() const {
    switch (currency()) {
        case Currency::Gold:
            return gold;
        case Currency::Diamond:
            return diamond;
        case Currency::Cash:
            return cash;
        case Currency::Coupon:
            return coupon;
        case Currency::Runestone:
            return runestone;
        case Currency::Crystal:
            return crystal;
        case Currency::None:
            break;
    }
    return 0;
}

// Without the currency test a row with six zero prices would pass as a product costing 0.
bool ShopProduct::showable() const {
    return productId != 0 && !name.empty() && currency() != Currency::None;
}
