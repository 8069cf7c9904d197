#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The splash screen, the first scene of every launch; it stands in for the
// screen until the start-up screens are built.
class SplashScene : public engine::Layer {
public:
    static constexpr float kFadeToLogin = 1.0f;

    static SplashScene* create();
    static engine::Scene* scene();

    // The splash is over: with the client up to date (an empty update
    // address) the login screen fades in.
    void onSplashEnd();

protected:
    SplashScene() = default;
};
