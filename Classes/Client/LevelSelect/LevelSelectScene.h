#pragma once

#include "platform/nodes/Layer.h"

// The campaign level selection; it stands in for the screen until the PvE
// screens are built. It keeps the sweep ("reap") amount for the process.
class LevelSelectScene : public engine::Layer {
public:
    static LevelSelectScene* create();
    // The layer; the caller wraps it in a new scene.
    static LevelSelectScene* Load();

    void selectScene(int difficulty, int scene, int level);
    int getDifficulty() const { return m_difficulty; }
    int getScene() const { return m_scene; }
    int getLevel() const { return m_level; }

    static void setReapAmount(int amount);
    static int getReapAmount() { return s_reapAmount; }
    // Tests: no sweeps.
    static void reset() { s_reapAmount = 0; }

protected:
    LevelSelectScene() = default;

private:
    int m_difficulty = 1;
    int m_scene = 1;
    int m_level = 1;

    static int s_reapAmount;
};
