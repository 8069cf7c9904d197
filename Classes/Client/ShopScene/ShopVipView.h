#pragma once

#include "platform/layout/LayerLoader.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Layer.h"

// The VIP page's list of benefit rows; the page leaves it empty.
class ShopVipView : public engine::Layer {
public:
    static ShopVipView* create();

protected:
    ShopVipView() = default;
};

// Registered under "ShopVipView" by the VIP page.
class ShopVipViewLoader : public engine::NodeLoaderFor<ShopVipView, engine::LayerLoader> {
public:
    static ShopVipViewLoader* loader() { return engine::create<ShopVipViewLoader>(); }
};
