#pragma once

#include "Model/Scene/SceneBlock.h"

// Where a walk map begins; stepping onto it does nothing.
class StartBlock : public SceneBlock {
public:
    using SceneBlock::SceneBlock;

    int getType() override { return 0; }
    void active(Role*, EventOperator*) override {}
};
