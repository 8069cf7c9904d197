#pragma once

#include <memory>

#include "platform/nodes/Layer.h"

class CBBInit;
class NTF_BattleBegin;

// The battle screen; it stands in for the screen until the battle screen
// is built. It keeps the initial board it was handed.
class BattleScene : public engine::Layer {
public:
    static BattleScene* create();
    static BattleScene* Load();

    // The battle's initial board, handed over after the preload.
    void OnEventS2CInit(std::shared_ptr<CBBInit> board);
    void OnEventS2CInit(NTF_BattleBegin* notice);
    const std::shared_ptr<CBBInit>& getStartBoard() const { return m_startBoard; }
    // The settings panel's surrender button.
    void surrender();
    // The skill popup's confirm and close.
    virtual void onDescOk(int skillId, int op);
    virtual void onDescClosed();
    // The tutorial's second hint shows the gem of that colour.
    void setTutorialHint2(int colour);

    // The local player is using a stolen skill.
    bool m_stealMode = false;

protected:
    BattleScene() = default;

private:
    std::shared_ptr<CBBInit> m_startBoard;
};
