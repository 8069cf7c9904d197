#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Client/LevelSelect/RewardView.h"
#include "Client/WebClientTest.h"

class Reward;
class Role;

namespace engine {
class Node;
class Canvas;
}  // namespace engine

// The battle result view as a player meets it: the launched application
// with its client logic and embedded server, a player ("Ayla", class 1,
// level 5 with 10 experience) on the test game host, results handed to the
// view's entry points as the battle glue hands them, taps at the laid-out
// buttons and frames at 1/60 s.
class RewardViewFixture : public WebClientTest {
protected:
    static constexpr const char* kUid = "u7";

    RewardViewFixture();
    ~RewardViewFixture() override;

    static std::shared_ptr<Reward> reward(int type, int value, int id = 0);
    // A campaign win as the winBattle answer reports it: each reward in
    // order, the reported map and its evaluation before the battle.
    static void campaignWin(std::initializer_list<std::shared_ptr<Reward>> rewards, int evaluationMapId,
                            int lastEvaluation);
    // The live view, after the frame that shows it.
    static RewardView* view() { return RewardView::getRewardView(); }
    // The first child of the running scene.
    static engine::Node* runningLayer();
    template <class T>
    static T* running() {
        return dynamic_cast<T*>(runningLayer());
    }
    // Taps the middle of the node as it stands on the screen.
    static void tap(engine::Node* node);
    static void tapAt(float x, float y);
    // Frames until the condition holds (at most limit); the frames taken,
    // or -1 when it never did.
    static int framesUntil(const std::function<bool()>& condition, int limit = 600);
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();
    // The current frame drawn.
    static std::unique_ptr<engine::Canvas> drawn();

    std::shared_ptr<Role> m_hero;

private:
    size_t m_effectsSeen = 0;
};
