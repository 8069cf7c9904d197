#pragma once

#include <array>
#include <memory>
#include <string>

#include "Client/TaskScene/TaskRewardItem.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class ActivityScene;
class Task;
class TaskScene;

// One quest row, from the layout "TaskItem": the quest's picture and
// caption, its name with progress, a finished mark, up to two item or card
// reward tiles, the money and experience it gives and its quest-score
// points, with collect and go buttons. Rows of the quest screen act on it;
// an activity page turns a row into an activity row; the reward
// presentation shows a finished quest without buttons.
class TaskItem : public engine::Sprite,
                 public engine::MemberAssigner,
                 public engine::SelectorResolver,
                 public engine::NodeLoadedListener {
public:
    static constexpr int kRewardTiles = 2;
    static constexpr int kCollectPriority = 10;
    static constexpr int kActivityCollectPriority = 0;
    static constexpr float kPictureWidth = 74;
    // Pictures narrower than this get a frame.
    static constexpr float kFramedBelow = 128;
    static constexpr float kActivityScale = 0.8f;
    static constexpr float kActivityPictureScaleY = 0.6f;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static TaskItem* create();
    // Reads the layout "TaskItem".
    static TaskItem* Load();

    // Fills the row; a null quest leaves it. The flag (rows of the quest
    // screen's second tab) changes nothing.
    void setTask(std::shared_ptr<Task>& task, TaskScene* screen, bool flag);
    void enableGetByActive(ActivityScene* activity);
    // Whether the buttons may act: always on an activity row, on the quest
    // screen only while the go button lies wholly inside the list.
    bool isBtnInside() const;
    // Whether the node lies wholly (top and bottom) inside the quest
    // screen's list.
    bool isInsideList(const engine::Node* node) const;

    const std::shared_ptr<Task>& getTask() const { return m_task; }
    TaskScene* getScreen() const { return m_screen; }
    ActivityScene* getActivityWindow() const { return m_activity; }
    TaskRewardItem* getRewardTile(int tile) const {
        return m_taskItemRewardItem[static_cast<size_t>(tile - 1)].get();
    }
    engine::Sprite* getPicture() const { return m_taskItemPic.get(); }
    engine::Sprite* getFrame() const { return m_sprFrame.get(); }
    engine::LabelBMFont* getPictureText() const { return m_labBMTaskItemPicText.get(); }
    engine::Node* getDoneMark() const { return m_taskItemDone.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_taskItemName.get(); }
    engine::Sprite* getMoneyIcon() const { return m_sprTaskItemGold.get(); }
    engine::LabelBMFont* getMoneyLabel() const { return m_taskItemGold.get(); }
    engine::LabelBMFont* getExpLabel() const { return m_taskItemExp.get(); }
    engine::LabelBMFont* getScoreLabel() const { return m_lbmTaskScore.get(); }
    engine::ControlButton* getCollectButton() const { return m_taskItemGetReward.get(); }
    engine::ControlButton* getGoButton() const { return m_taskItemGoToTask.get(); }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onGetReward(engine::Ref* sender);
    void onGoToTask(engine::Ref* sender);

protected:
    TaskItem() = default;

private:
    void showButtons(bool shown);
    void showRewards();

    engine::RefPtr<engine::Sprite> m_taskItemPic;
    engine::RefPtr<engine::Sprite> m_sprFrame;
    engine::RefPtr<engine::LabelBMFont> m_labBMTaskItemPicText;
    engine::RefPtr<engine::Node> m_taskItemDone;
    engine::RefPtr<engine::LabelBMFont> m_taskItemName;
    engine::RefPtr<engine::Sprite> m_sprTaskItemGold;
    engine::RefPtr<engine::LabelBMFont> m_taskItemGold;
    engine::RefPtr<engine::LabelBMFont> m_taskItemExp;
    engine::RefPtr<engine::ControlButton> m_taskItemGetReward;
    engine::RefPtr<engine::LabelBMFont> m_labBMTaskItemGetReward;
    engine::RefPtr<engine::ControlButton> m_taskItemGoToTask;
    engine::RefPtr<engine::LabelBMFont> m_labBMTaskItemGoToTask;
    engine::RefPtr<engine::LabelBMFont> m_lbmTaskScore;
    engine::RefPtr<engine::LabelBMFont> m_labBMTaskItem1;
    std::array<engine::RefPtr<TaskRewardItem>, kRewardTiles> m_taskItemRewardItem;

    std::shared_ptr<Task> m_task;
    // Not owned: the screens hold their rows.
    TaskScene* m_screen = nullptr;
    ActivityScene* m_activity = nullptr;
};

// Registered under "TaskItem" by the client logic at start-up.
class TaskItemLoader : public engine::NodeLoaderFor<TaskItem, engine::SpriteLoader> {
public:
    static TaskItemLoader* loader() { return engine::create<TaskItemLoader>(); }
};
