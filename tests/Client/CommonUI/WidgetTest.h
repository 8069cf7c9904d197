#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Client/LaunchedApp.h"
#include "Model/GameEvent.h"
#include "platform/base/Log.h"
#include "platform/net/ScriptedHttpBackend.h"
#include "platform/nodes/Layer.h"

namespace engine {
class ControlButton;
class Node;
class Scene;
}  // namespace engine

// The shared widgets as a player meets them: the application launched as
// the Java side starts it, over the game's resources and layouts, with the
// animation table loaded, a scripted web back end, a running scene with a
// screen layer, taps at the laid-out buttons and stepped frames. Pictures
// the test writes are found first. What the widgets raise on the client
// logic's local bus is recorded, and links they open are seen.
class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Taps the middle of the node as it stands on the screen.
    void tap(engine::Node* node);
    void tapAt(float x, float y);
    void frames(int count);
    // Runs a new scene holding the layer (one frame stepped); the layer
    // becomes the screen.
    void showScreen(engine::Layer* screen);
    // The children of the node that are a T, in order.
    template <class T>
    std::vector<T*> childrenOf(engine::Node* node) const {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren()) {
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
        return found;
    }
    // A button of the screen under the popups, counting its presses.
    engine::ControlButton* addCountingButton(float x, float y, int& presses);
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();
    // A picture file of the given size in the test's own folder (found
    // before the game's resources); returns its name.
    std::string writePicture(const std::string& name, int width = 81, int height = 81) const;
    // A new scripted back end: no answers, nothing sent.
    void freshWeb();
    // Records the local bus's events of these ids.
    void recordLocal(std::initializer_list<unsigned short> eventIds);
    void onLocalEvent(GameEvent* event);

    std::unique_ptr<LaunchedApp> m_launched;
    std::shared_ptr<engine::ScriptedHttpBackend> m_web;
    engine::Scene* m_scene = nullptr;
    // The screen the widgets open over, in the running scene.
    engine::Layer* m_screen = nullptr;
    // The events raised, in order (compared by identity; not owned).
    std::vector<const GameEvent*> m_raised;
    std::vector<unsigned short> m_raisedIds;
    std::vector<std::string> m_opened;
    // The log from the screen on (the launch's lines stay out).
    std::unique_ptr<engine::LogCapture> m_log;

private:
    size_t m_effectsSeen = 0;
    std::vector<unsigned short> m_recorded;
};
