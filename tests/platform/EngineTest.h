#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/base/Geometry.h"

namespace engine {
class Scene;
}

// Every engine singleton back to its start state, a private writable folder
// that is also the resource root and the only search path, and helpers to
// write data files there.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file under the test folder; returns its name as the engine finds it.
    std::string writeFile(const std::string& name, const std::string& bytes);
    // A PNG header of the given size (all the headless engine reads).
    std::string writePng(const std::string& name, int width, int height);
    std::string folder() const { return m_folder; }

    // A scene made running (one frame stepped).
    engine::Scene* runScene();
    void frames(int count);

private:
    void resetEngine();
    std::string m_folder;
};

std::string pngHeader(int width, int height);
