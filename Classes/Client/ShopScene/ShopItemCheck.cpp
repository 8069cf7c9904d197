#include "Client/ShopScene/ShopItemCheck.h"

#include <cstdio>

#include "Client/StandInLog.h"

ShopItemCheck* ShopItemCheck::create() {
    return engine::create<ShopItemCheck>();
}

ShopItemCheck* ShopItemCheck::Load() {
    StandInLog::record("ShopItemCheck::Load");
    return create();
}

void ShopItemCheck::setShopItemCheck(int productId, std::string productName, int goldPrice, int diamondPrice,
                                     int cash, int couponPrice, int runestonePrice, int crystalPrice,
                                     int limit, int itemId) {
    char line[256];
    std::snprintf(line, sizeof line, "ShopItemCheck::setShopItemCheck %d %s %d %d %d %d %d %d %d %d",
                  productId, productName.c_str(), goldPrice, diamondPrice, cash, couponPrice, runestonePrice,
                  crystalPrice, limit, itemId);
    StandInLog::record(line);
    m_productId = productId;
}
