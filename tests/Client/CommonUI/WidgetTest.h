#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Model/GameEvent.h"
#include "Model/IClientLogic.h"
#include "platform/base/Log.h"
#include "platform/nodes/Layer.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

// The shared widgets as a player meets them: the game's resources and
// layouts, a running scene with a screen layer, taps at the laid-out
// buttons and stepped frames. The client logic's local bus is recorded.
class WidgetTest : public ::testing::Test, public IClientLogic {
protected:
    void SetUp() override;
    void TearDown() override;

    // Taps the middle of the node as it stands on the screen.
    void tap(engine::Node* node);
    void tapAt(float x, float y);
    void frames(int count);
    // A picture file of the given size in the test's own folder (found
    // before the game's resources); returns its name.
    std::string writePicture(const std::string& name, int width = 81, int height = 81) const;
    // The children of the node that are a T, in order.
    template <class T>
    std::vector<T*> childrenOf(engine::Node* node) const {
        std::vector<T*> found;
        for (engine::Node* child : node->getChildren()) {
            if (T* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        }
        return found;
    }
    // Sound effects played since the last call.
    std::vector<std::string> takeEffects();

    // IClientLogic: what the widgets raise on the local bus.
    std::shared_ptr<Role> getLocalRole() override { return nullptr; }
    void notifyLocal(const std::shared_ptr<GameEvent>& event) override { m_raised.push_back(event); }
    void setLevelsGained(int) override {}
    int getFinished(int) override { return 0; }

    engine::Scene* m_scene = nullptr;
    // The screen the widgets open over, in the running scene.
    engine::Layer* m_screen = nullptr;
    std::vector<std::shared_ptr<GameEvent>> m_raised;
    std::vector<std::string> m_opened;
    engine::LogCapture m_log;

private:
    void resetEngine();
    std::string m_folder;
    size_t m_effectsSeen = 0;
};
