#pragma once

#include "Model/EventOperator.h"
#include "Server/ISubSystem.h"

class REQ_EnterScene;
class REQ_SceneMove;
class SEV_StartPveBattle;

// The "Scene" subsystem: gives a role a walk map, moves it along, and turns
// each monster block it enters into an ordinary PvE battle request.
class SceneSvr : public ISubSystem {
public:
    std::string getName() override { return "Scene"; }
    void onInstall() override;
    void tick(unsigned long) override {}

    void handle_REQ_EnterScene(REQ_EnterScene* request);
    void handle_REQ_SceneMove(REQ_SceneMove* request);
    void onPlayerStartBattle(SEV_StartPveBattle* event);

private:
    // Where the walk maps post their block events.
    EventOperator m_bus;
};
