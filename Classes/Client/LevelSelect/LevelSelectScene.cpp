#include "Client/LevelSelect/LevelSelectScene.h"

#include <string>

#include "Client/StandInLog.h"

int LevelSelectScene::s_reapAmount = 0;

LevelSelectScene* LevelSelectScene::create() {
    return engine::create<LevelSelectScene>();
}

LevelSelectScene* LevelSelectScene::Load() {
    StandInLog::record("LevelSelectScene::Load");
    return create();
}

void LevelSelectScene::selectScene(int difficulty, int scene, int level) {
    StandInLog::record("LevelSelectScene::selectScene " + std::to_string(difficulty) + " " +
                       std::to_string(scene) + " " + std::to_string(level));
    m_difficulty = difficulty;
    m_scene = scene;
    m_level = level;
}

void LevelSelectScene::setReapAmount(int amount) {
    StandInLog::record("LevelSelectScene::setReapAmount " + std::to_string(amount));
    s_reapAmount = amount;
}
