/*
 * Keeps the starting board it is handed and writes the calls it receives, with any numbers they
 * carry, to StandInLog; no battle is drawn or run here.
 */
#include "Client/BattleScene.h"

#include <string>

#include "Client/StandInLog.h"
#include "Model/Events/Events.h"

BattleScene* BattleScene::create() {
    return engine::create<BattleScene>();
}

BattleScene* BattleScene::Load() {
    StandInLog::record("BattleScene::Load");
    return create();
}

void BattleScene::OnEventS2CInit(std::shared_ptr<CBBInit> board) {
    if (!board) return;
    StandInLog::record("BattleScene::OnEventS2CInit");
    // A later board replaces the one held before.
    m_startBoard = std::move(board);
}

void BattleScene::OnEventS2CInit(NTF_BattleBegin* notice) {
    // Passes on just the board, so the other overload does the null check and the logging.
    if (notice) OnEventS2CInit(notice->board);
}

void BattleScene::surrender() {
    StandInLog::record("BattleScene::surrender");
}

void BattleScene::onDescOk(int skillId, int op) {
    StandInLog::record("BattleScene::onDescOk " + std::to_string(skillId) + " " + std::to_string(op));
}

void BattleScene::onDescClosed() {
    StandInLog::record("BattleScene::onDescClosed");
}

void BattleScene::setTutorialHint2(int colour) {
    StandInLog::record("BattleScene::setTutorialHint2 " + std::to_string(colour));
}
