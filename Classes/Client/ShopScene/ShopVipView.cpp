/*
 * Creates the list layer through engine::create, because the constructor is protected.
 */
#include "Client/ShopScene/ShopVipView.h"

ShopVipView* ShopVipView::create() {
    return engine::create<ShopVipView>();
}
