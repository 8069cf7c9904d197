#include "Client/TaskScene/TaskRewardItem.h"

TaskRewardItem* TaskRewardItem::create() {
    return engine::create<TaskRewardItem>();
}
