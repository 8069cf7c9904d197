#pragma once

#include <memory>

#include "platform/nodes/Sprite.h"

class ActivityScene;
class Task;
class TaskScene;

// A quest row; it stands in for the row until the task screens are built.
class TaskItem : public engine::Sprite {
public:
    static TaskItem* create();

    // Fills the row from a quest; the reward presentation passes no screen.
    void setTask(std::shared_ptr<Task>& task, TaskScene* screen, bool flag);
    const std::shared_ptr<Task>& getTask() const { return m_task; }
    // The row's claim goes to the activity window (ActivityScene::finishTask).
    void enableGetByActive(ActivityScene* window);
    ActivityScene* getActivityWindow() const { return m_window; }

protected:
    TaskItem() = default;

private:
    std::shared_ptr<Task> m_task;
    ActivityScene* m_window = nullptr;
};
