#pragma once

#include <memory>
#include <string>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class GameActivity;

namespace engine {
class ScrollView;
}

// One activity row of the activity window, from the layout "ActivityItem":
// the activity's picture, its status text and the campaign place it names.
// A tap (a touch that ends where it began, not dragged 50 up or down)
// starts the activity when it is open and not done, and closes the window.
class ActivityItem : public engine::Touchable<engine::Sprite>,
                     public engine::MemberAssigner,
                     public engine::SelectorResolver,
                     public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 0;
    static constexpr float kDragLimit = 50;
    static constexpr const char* kRatedPicture = "ui/activity/huodong_PK2.png";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";

    static ActivityItem* create();
    // Reads the layout "ActivityItem".
    static ActivityItem* Load();

    void setActivity(const std::shared_ptr<GameActivity>& activity);
    void resetCountText();
    void onActiveActivity();

    const std::shared_ptr<GameActivity>& getActivity() const { return m_activity; }
    engine::ControlButton* getButton() const { return m_activityBtn.get(); }
    engine::LabelBMFont* getCount() const { return m_labBMCount.get(); }
    engine::LabelBMFont* getLevelName() const { return m_lbbmLevelName.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // Taps are the row's own touch handling.
    void onActivityClick(engine::Ref*) {}

protected:
    ActivityItem() = default;

private:
    engine::ScrollView* list() const;
    // Inside the row and inside the part of the list that shows.
    bool contains(const engine::Touch* touch) const;

    engine::RefPtr<engine::ControlButton> m_activityBtn;
    engine::RefPtr<engine::LabelBMFont> m_labBMCount;
    engine::RefPtr<engine::LabelBMFont> m_lbbmLevelName;

    std::shared_ptr<GameActivity> m_activity;
    engine::Point m_touchStart;
    bool m_moved = false;
};

// Registered under "ActivityItem" by ActivityScene::Load().
class ActivityItemLoader : public engine::NodeLoaderFor<ActivityItem, engine::SpriteLoader> {
public:
    static ActivityItemLoader* loader() { return engine::create<ActivityItemLoader>(); }
};
