/*
 * Creates benefit rows through engine::create, because the constructor is protected.
 */
#include "Client/ShopScene/ShopVipItem.h"

ShopVipItem* ShopVipItem::create() {
    return engine::create<ShopVipItem>();
}
