#pragma once

#include "platform/nodes/Sprite.h"

// A quest-score reward row; it stands in for the row until the task screens are built.
class TaskRewardItem : public engine::Sprite {
public:
    static TaskRewardItem* create();

protected:
    TaskRewardItem() = default;
};
