#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The shop screen; it stands in for the screen until the shop screens are
// built.
class ShopScene : public StandInScreen<ClientLogic::Screen::Shop> {
public:
    static ShopScene* create();
    // A new scene holding the screen, for pushing.
    static engine::Scene* scene();
    // The tab the next shop screen opens on.
    static void setDisplayType(int type);

protected:
    ShopScene() = default;
};
