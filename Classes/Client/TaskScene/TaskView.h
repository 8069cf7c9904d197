#pragma once

#include <memory>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"

class SceneRecord;
class Task;
class TaskItem;
class TaskScene;

// The quest screen's list, the container of its scroll view: tab 1 the
// one-time quests the campaign progress opens, tab 2 the repeating quests
// and the scene quests of today that fit the progress; one row per quest,
// finished quests first, 118 points apart from the top.
class TaskView : public engine::Layer,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver,
                 public engine::NodeLoadedListener {
public:
    static constexpr float kRowHeight = 118;
    static constexpr float kRowX = 432;
    static constexpr float kTopOffset = 67;
    static constexpr float kBottomGap = 7;
    // Of each band of scene quests only this many, highest ids first.
    static constexpr int kSceneQuestsPerBand = 2;

    static TaskView* create();

    // Rebuilds the rows of the tab; the content height through height (0
    // for an empty list).
    void resetTaskView(TaskScene* screen, float& height, int tab);
    static bool CanGetSceneQuest(const SceneRecord& record, const Task& quest);

    const std::vector<engine::RefPtr<TaskItem>>& getRows() const { return m_rows; }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onExit() override;

protected:
    TaskView() = default;

private:
    void releaseRows();
    static std::vector<std::shared_ptr<Task>> select(int tab);

    std::vector<engine::RefPtr<TaskItem>> m_rows;
};

// Registered under "TaskView" by the quest screen's Load().
class TaskViewLoader : public engine::NodeLoaderFor<TaskView, engine::LayerLoader> {
public:
    static TaskViewLoader* loader() { return engine::create<TaskViewLoader>(); }
};
