#pragma once

#include <string>

#include "platform/nodes/Sprite.h"

// The shop's purchase popup for one product; it stands in for the popup
// until the shop screens are built.
class ShopItemCheck : public engine::Sprite {
public:
    static ShopItemCheck* create();
    static ShopItemCheck* Load();

    void setShopItemCheck(int productId, std::string productName, int goldPrice, int diamondPrice, int cash,
                          int couponPrice, int runestonePrice, int crystalPrice, int limit, int itemId);
    int getProductId() const { return m_productId; }

protected:
    ShopItemCheck() = default;

private:
    int m_productId = 0;
};
