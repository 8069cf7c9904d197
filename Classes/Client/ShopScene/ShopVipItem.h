#pragma once

#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"

// A row of the VIP page's benefit list.
class ShopVipItem : public engine::Sprite {
public:
    static ShopVipItem* create();

protected:
    ShopVipItem() = default;
};

// Registered under "ShopVipItem" by the VIP page.
class ShopVipItemLoader : public engine::NodeLoaderFor<ShopVipItem, engine::SpriteLoader> {
public:
    static ShopVipItemLoader* loader() { return engine::create<ShopVipItemLoader>(); }
};
