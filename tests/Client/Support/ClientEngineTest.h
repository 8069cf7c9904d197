#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ResTestFolder.h"

namespace engine {
class Scene;
}

// The engine's singletons, the texture records and the animation table back
// to their start, with a fresh resource folder (ResTestFolder) and a picture
// folder searched after it, which takes the files a test writes.
class ClientEngineTest : public ::testing::Test {
protected:
    ClientEngineTest();
    ~ClientEngineTest() override;

    // A picture file of the given size in the picture folder; returns its name.
    std::string writePicture(const std::string& name, int width = 81, int height = 81) const;
    std::string writeFile(const std::string& name, const std::string& text) const;
    // The full path the engine resolves a file of the picture folder to.
    std::string picturePath(const std::string& name) const;

    // A scene made running (one frame stepped).
    engine::Scene* runScene();
    // Frames at 1/60 s.
    void frames(int count);

    ResTestFolder m_res;

private:
    static void resetEngine();
};
