/*
 * Declares the quest screen as one layer that also answers the layout reader: it takes named nodes
 * into its members, resolves handler names to methods and is told when a node is loaded. Server
 * answers arrive through the methods that take a WebAnswer, and the results rest in a few plain
 * integers here. Storing a value does not redraw it, so whoever changes the score state calls
 * setTaskScoreView() afterwards, as the TaskScore popup does. The rows belong to the TaskView
 * inside the scroll view, not to this class.
 */
#pragma once

#include <array>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/menus/MenuItemImage.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

// Used in this header only through pointers, references and RefPtr, so a declaration is enough;
// code that calls into these classes includes their own headers.
class CardInfo;
class EV_UpdateDiamend;
class EV_UserLevelUp;
class TaskView;
class WebAnswer;

namespace engine {
class Scene;
}

// The quest screen, from the layout "Task": the player's quests in two
// tabs (one-time quests; repeating and today's scene quests), the quest
// score on a bar with six milestone chests, and the player's energy, gold
// and diamonds. A row collects a finished quest's reward or goes to where
// the quest is advanced. The quests load once, when the screen is read.
class TaskScene : public engine::Layer,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kMilestones = 6;
    // Tied to its neighbours: 6 milestones times 30 points is 180, the value of kFullScore. The
    // three are separate literals, so a change to one needs the others adjusted.
    static constexpr int kMilestoneStep = 30;
    // A float, so that dividing a score by it keeps the fraction: 90 of 180 gives 0.5, where
    // integer division would give 0.
    static constexpr float kFullScore = 180;
    static constexpr int kListPriority = 11;
    // With kClaimed, the named results of getRewardState(); the open state is a bare 0.
    static constexpr int kClaimable = 1;
    static constexpr int kClaimed = 2;
    static constexpr int kChestGlow = 12001;
    static constexpr float kChestGlowScale = 0.8f;
    static constexpr int kLevelUpEffect = 12024;
    static constexpr int kEnergyPerLevel = 20;
    static constexpr int kEnergyTextY = -200;
    static constexpr const char* kBarFrame = "jm_dutiaotiao.png";
    static constexpr const char* kEmptyChest = "ui/commonui/baoxiangkong.png";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kTabSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kRewardSound = "soundeff/soundeff_0022.mp3";

    static TaskScene* create();
    // Registers the screen's, the list's and the card popup's loaders and
    // reads the layout "Task".
    static TaskScene* Load();
    static engine::Scene* scene();

    void updateQuest();
    // Public, like setTaskScoreView(), because the milestone popup calls both on its parent screen
    // after a granted claim.
    void updateMoney();
    void setTaskScoreView();
    // 0 open, 1 claimable, 2 claimed; 0 outside 1-6.
    int getRewardState(int milestone) const;
    void gotoTask(int questId);
    void finishTask(int questId);
    void onTaskScoreEx(int milestone);
    void clearMap();
    void removeLocalQuestSubItem();
    // A milestone claim's new claimed milestones.
    void setQuestScoreReward(int claimed) { m_questScoreReward = claimed; }

    void getUserQuestResult(WebAnswer& answer);
    void onGetTaskRewardResult(WebAnswer& answer);
    void clearMapResult(WebAnswer& answer);

    int getQuestScore() const { return m_questScore; }
    int getQuestScoreReward() const { return m_questScoreReward; }
    int getClaimedQuest() const { return m_claimedQuest; }
    int getTab() const { return m_tab; }
    engine::ScrollView* getTaskView() const { return m_taskView.get(); }
    // The list of rows itself; getTaskView() returns the scroll view around it.
    TaskView* getList() const;
    CardInfo* getDetailPopup() const { return m_detail.get(); }
    engine::ProgressTimer* getBar() const { return m_bar.get(); }
    // Chest 1 to 6.
    engine::ControlButton* getChest(int milestone) const {
        // Milestones count from 1 and the array from 0, so chest 6 is slot 5. The index is not
        // checked, and a milestone of 0 would turn into a huge size_t, so callers must stay within
        // 1 to 6.
        return m_btnTaskScore[static_cast<size_t>(milestone - 1)].get();
    }
    // A tab number other than 1 gives the second item; getTabCaption() follows the same rule.
    engine::MenuItemImage* getTabItem(int tab) const {
        return tab == 1 ? m_menuItemTask1.get() : m_menuItemTask2.get();
    }
    engine::LabelBMFont* getTabCaption(int tab) const {
        return tab == 1 ? m_taskMenuItem1.get() : m_taskMenuItem2.get();
    }
    engine::LabelTTF* getEnergyLabel() const { return m_labEnergy.get(); }
    engine::LabelTTF* getGoldLabel() const { return m_labGold.get(); }
    engine::LabelTTF* getDiamondLabel() const { return m_labDiamond.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }

    bool init() override;
    // Declared without a body because m_detail is a RefPtr to CardInfo, which is incomplete here:
    // an inline destructor would need the full class to release it.
    ~TaskScene() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    // The tabs are menu items while the chests and the close button are control buttons, and each
    // kind has its own lookup. A handler name must be answered in the one that fits its node.
    engine::Selector<engine::Ref*> resolveMenuItemSelector(engine::Ref* target,
                                                           const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void onSelectTask(engine::Ref* sender);
    void onClose(engine::Ref* sender);
    void onTaskScore(engine::Ref* sender);
    void onLevelUp(EV_UserLevelUp* event);
    void onUpdateDiamend(EV_UpdateDiamend* event);

protected:
    // Protected, so that outside code gets a screen through the static functions and cannot put a
    // reference-counted node on the stack.
    TaskScene() = default;

private:
    void bindEvents(bool install);
    void createBar();
    void checkTutorialAfterLoad();
    void checkTutorialAfterClaim();
    // The map go-to; false when the level is beyond the player's progress.
    void gotoMap(int mapId);
    void gotoSpecial(int questId, int special);
    void showDayly(int daylyId);
    void showMessage(const std::string& key, engine::Node* node);
    void showDoneText();

    // This and the other RefPtr members start null and stay so until something is stored in them,
    // so the getters above can return null.
    engine::RefPtr<engine::MenuItemImage> m_menuItemTask1;
    engine::RefPtr<engine::MenuItemImage> m_menuItemTask2;
    engine::RefPtr<engine::LabelBMFont> m_taskMenuItem1;
    engine::RefPtr<engine::LabelBMFont> m_taskMenuItem2;
    engine::RefPtr<engine::LabelBMFont> m_lbbmTitle;
    engine::RefPtr<engine::LabelTTF> m_labEnergy;
    engine::RefPtr<engine::LabelTTF> m_labGold;
    engine::RefPtr<engine::LabelTTF> m_labDiamond;
    engine::RefPtr<engine::ScrollView> m_taskView;
    engine::RefPtr<engine::Sprite> m_sprTaskScore;
    std::array<engine::RefPtr<engine::ControlButton>, kMilestones> m_btnTaskScore;
    // Kept for the tests' taps.
    engine::RefPtr<engine::ControlButton> m_btnClose;

    engine::RefPtr<CardInfo> m_detail;
    engine::RefPtr<engine::ProgressTimer> m_bar;
    int m_questScore = 0;
    // Replaced as a whole by the number in a granted claim's answer, not added up locally.
    int m_questScoreReward = 0;
    // Starts at -1 so that no quest id of 0 or above matches it before one is stored.
    int m_claimedQuest = -1;
    // TaskView lists quests for tabs 1 and 2; another number gives an empty list.
    int m_tab = 1;
};

// Registered under "TaskScene" by Load().
class TaskSceneLoader : public engine::NodeLoaderFor<TaskScene, engine::LayerLoader> {
public:
    static TaskSceneLoader* loader() { return engine::create<TaskSceneLoader>(); }
};
