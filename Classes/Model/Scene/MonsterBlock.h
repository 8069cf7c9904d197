#pragma once

#include "Model/Scene/SceneBlock.h"

// Stepping onto it starts a battle against its monster.
class MonsterBlock : public SceneBlock {
public:
    MonsterBlock(int id, int monsterId) : SceneBlock(id), m_monsterId(monsterId) {}

    int getType() override { return 1; }
    void active(Role* role, EventOperator* bus) override;

    int m_monsterId;
};
