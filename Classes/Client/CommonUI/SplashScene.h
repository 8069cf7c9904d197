#pragma once

#include "platform/nodes/Layer.h"

namespace engine {
class Scene;
}

// The first screen of every launch: the splash picture while the entry
// server answers the version check. Once a second it looks at the client
// logic's update URL: empty (up to date) fades to the login screen, "wait"
// (no answer yet) asks the entry server again every fifth look, and an
// update address keeps the player here under the update box.
class SplashScene : public engine::Layer {
public:
    static constexpr const char* kPicture = "title/splash.png";
    static constexpr float kFadeToLogin = 1.0f;
    static constexpr float kCheckInterval = 1.0f;
    // Keeps a second check from running while the fade is under way.
    static constexpr float kAfterLeaving = 10.0f;
    static constexpr int kChecksPerVersionCheck = 5;

    // A new splash layer, autoreleased.
    static SplashScene* node();
    // A new scene holding node().
    static engine::Scene* scene();

    // One look at the update URL.
    void onSplashEnd(float dt);

    double getCountdown() const { return m_countdown; }
    int getUnansweredChecks() const { return m_unansweredChecks; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    SplashScene() = default;

private:
    // Sixty frames of 1/60 s make a second without a float's drift.
    double m_countdown = kCheckInterval;
    int m_unansweredChecks = 0;
};
