#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/controls/ScrollView.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"
#include "platform/touch/Touchable.h"

class ActivePageControl;
class ActivityView;
class WebAnswer;

// The hub's activity window, from the layout "activity": up to seven page
// tabs ("activityPage.xml") that switch its list between the activity rows,
// an event's quests with their claims and a notice from the game server.
// A tap on an open activity row starts it and closes the window. The
// "doActivity" answers (meals, activity battle wins) are handled here
// without a live window: they arrive long after it closed.
class ActivityScene : public engine::Touchable<engine::Sprite>,
                      public engine::MemberAssigner,
                      public engine::SelectorResolver,
                      public engine::NodeLoadedListener {
public:
    static constexpr int kTabs = 7;
    static constexpr int kTouchPriority = 1;
    static constexpr int kButtonPriority = 0;
    static constexpr float kTaskRowHeight = 100;
    static constexpr float kTaskRowScaleX = 0.6f;
    static constexpr float kTaskRowScaleY = 0.8f;
    // The energy a meal's floating text names, whatever the answer gives.
    static constexpr int kMealEnergy = 60;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kQuestDoneSound = "soundeff/soundeff_0022.mp3";

    static ActivityScene* create();
    // Registers the window's classes and reads the layout "activity".
    static ActivityScene* Load();

    // A tab (its tag is the page index).
    void onActivePage(engine::Ref* sender);
    void updateActivity();
    void showActivityTask(int activeTaskId);
    // The claim of an event quest's row.
    void finishTask(int questId);
    void getNotice(const std::string& key);

    // Reports an activity ("doActivity") under a busy overlay on the
    // running scene; the answer shows its rewards and energy over the
    // target.
    static void doActivity(int activityId, engine::Node* target);
    static void onDoActivity(engine::Node* target, WebAnswer& answer);
    void onGetTaskRewardResult(WebAnswer& answer);
    void getNoticeResult(WebAnswer& answer);

    ActivityView* getActivityView() const;
    engine::ScrollView* getScroll() const { return m_activityScroll.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    // Tab 1 to 7.
    engine::ControlButton* getTab(int tab) const { return m_btn[static_cast<size_t>(tab - 1)].get(); }
    engine::LabelBMFont* getTabCaption(int tab) const { return m_bml[static_cast<size_t>(tab - 1)].get(); }
    engine::LabelTTF* getTimeLeft() const { return m_labTimeLeft.get(); }
    engine::LabelTTF* getDesc() const { return m_labDesc.get(); }
    const std::map<int, std::shared_ptr<ActivePageControl>>& getPages() const { return m_pages; }
    int getActiveTaskId() const { return m_activeTaskId; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;

    void onClose(engine::Ref* sender);

protected:
    ActivityScene() = default;

private:
    void loadPages();
    // The list's content height and offset at its top.
    void fitList(float height);

    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ScrollView> m_activityScroll;
    engine::RefPtr<engine::LabelTTF> m_labTimeLeft;
    engine::RefPtr<engine::LabelTTF> m_labDesc;
    std::array<engine::RefPtr<engine::ControlButton>, kTabs> m_btn;
    std::array<engine::RefPtr<engine::LabelBMFont>, kTabs> m_bml;

    engine::Size m_viewSize;
    std::map<int, std::shared_ptr<ActivePageControl>> m_pages;
    int m_activeTaskId = 0;
};

// Registered under "ActivityScene" by Load().
class ActivitySceneLoader : public engine::NodeLoaderFor<ActivityScene, engine::SpriteLoader> {
public:
    static ActivitySceneLoader* loader() { return engine::create<ActivitySceneLoader>(); }
};
