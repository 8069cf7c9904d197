#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The hub; it stands in for the screen until the hub screens are built.
class MainScene : public engine::Layer {
public:
    static MainScene* create();
    // Registers the settings panel's class ("ConfigScr"), so that the
    // settings popup can be read later, and makes the hub.
    static MainScene* Load();
    static engine::Scene* scene();

    // Entering at steps 41, 43, 45, 48 or 66 restores that step once after
    // a login.
    void onEnter() override;

protected:
    MainScene() = default;
};
