#pragma once

#include "Client/StandInScreen.h"

namespace engine {
class Scene;
}

// The item bag screen; it stands in for the screen until the bag screens
// are built. It keeps the bag's usable slot count for the whole process.
class ItemScene : public StandInScreen<ClientLogic::Screen::Item> {
public:
    static constexpr int kInitialSlots = 20;

    static ItemScene* create();
    // A new scene holding the bag, for pushing.
    static engine::Scene* scene();

    static int getItemAvailableSlot() { return s_itemAvailableSlot; }
    // Raises the slot count; a smaller value leaves it.
    static void setItemAvailableSlot(int slots);
    // Tests: back to 20.
    static void reset() { s_itemAvailableSlot = kInitialSlots; }

protected:
    ItemScene() = default;

private:
    static int s_itemAvailableSlot;
};
