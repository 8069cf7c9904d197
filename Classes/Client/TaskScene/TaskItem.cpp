#include "Client/TaskScene/TaskItem.h"

#include "Client/StandInLog.h"

TaskItem* TaskItem::create() {
    return engine::create<TaskItem>();
}

void TaskItem::setTask(std::shared_ptr<Task>& task, TaskScene*, bool) {
    StandInLog::record("TaskItem::setTask");
    m_task = task;
}

void TaskItem::enableGetByActive(ActivityScene* window) {
    StandInLog::record("TaskItem::enableGetByActive");
    m_window = window;
}
