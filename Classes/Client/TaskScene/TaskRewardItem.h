#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/touch/Touchable.h"

class CreatureCard;
class TaskItem;

// One reward tile of a quest row, from the layout "TaskRewardItem": an item
// or a card with its quality frame and count. On the quest screen a tap
// opens the card detail popup for a card or the item tooltip for an item;
// only a tile inside the list's visible rectangle reacts, as the row's
// buttons do.
class TaskRewardItem : public engine::Touchable<engine::Sprite>,
                       public engine::MemberAssigner,
                       public engine::SelectorResolver,
                       public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = 11;
    static constexpr int kItem = 3;
    static constexpr int kCard = 4;
    static constexpr float kTooltipX = 480;
    static constexpr float kTooltipY = 320;

    static TaskRewardItem* create();

    void setTaskRewardItem(int type, int id, int level, int count, const std::string& picture, int star);
    void setTaskRewardItemVisible(bool visible);

    int getRewardType() const { return m_type; }
    int getRewardId() const { return m_id; }
    engine::Sprite* getIcon() const { return m_sprTaskRewardItemIcon.get(); }
    engine::Sprite* getQualityFrame() const { return m_sprTaskRewardItemIconColor.get(); }
    engine::LabelBMFont* getCountLabel() const { return m_labBMTaskRewardItemNum.get(); }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

protected:
    TaskRewardItem() = default;

private:
    bool contains(const engine::Touch* touch) const;
    TaskItem* row() const;
    void select();

    engine::RefPtr<engine::Sprite> m_sprTaskRewardItemBack;
    engine::RefPtr<engine::Sprite> m_sprTaskRewardItemIcon;
    engine::RefPtr<engine::Sprite> m_sprTaskRewardItemIconColor;
    engine::RefPtr<engine::LabelBMFont> m_labBMTaskRewardItemNum;

    int m_type = 0;
    int m_id = 0;
    int m_star = 0;
    int m_level = 0;
    // The card shown in the detail popup, kept until the next one.
    engine::RefPtr<CreatureCard> m_card;
};

// Registered under "TaskRewardItem" by the client logic at start-up.
class TaskRewardItemLoader : public engine::NodeLoaderFor<TaskRewardItem, engine::SpriteLoader> {
public:
    static TaskRewardItemLoader* loader() { return engine::create<TaskRewardItemLoader>(); }
};
