#pragma once

#include <array>
#include <string>

#include "Client/LevelSelect/LevelRewardItem.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class TiXmlElement;
class WebAnswer;

// The quest-score milestone popup, from the layout "TaskScore": the
// milestone's name, the player's score against the points it needs, up to
// four rewards and a get button that claims the milestone. A claim the
// server grants applies and presents the rewards, marks the milestone
// claimed on the quest screen below and closes the popup.
class TaskScore : public engine::Sprite,
                  public engine::MemberAssigner,
                  public engine::SelectorResolver,
                  public engine::NodeLoadedListener {
public:
    static constexpr int kSlots = 4;
    static constexpr int kButtonPriority = -11;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kRewardSound = "soundeff/soundeff_0022.mp3";

    static TaskScore* create();
    // Registers the popup's and the reward tile's loaders and reads the
    // layout "TaskScore".
    static TaskScore* Load();

    void setTaskScore(int milestone, int score, bool claimed);
    void getQuestScoreReward();
    void getQuestScoreRewardResult(WebAnswer& answer);

    int getMilestone() const { return m_milestone; }
    engine::LabelBMFont* getNameLabel() const { return m_lbmName.get(); }
    engine::LabelBMFont* getScoreLabel() const { return m_lbmScore.get(); }
    engine::ControlButton* getGetButton() const { return m_btnGet.get(); }
    engine::ControlButton* getCloseButton() const { return m_btnClose.get(); }
    // Slot 1 to 4.
    engine::Sprite* getSlotIcon(int slot) const { return m_sprIcon[static_cast<size_t>(slot - 1)].get(); }
    LevelRewardItem* getSlotTile(int slot) const {
        return m_levelRewardItem[static_cast<size_t>(slot - 1)].get();
    }
    engine::LabelBMFont* getSlotName(int slot) const {
        return m_lbmNames[static_cast<size_t>(slot - 1)].get();
    }
    engine::LabelBMFont* getSlotAmount(int slot) const {
        return m_lbmNum[static_cast<size_t>(slot - 1)].get();
    }

    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onClose(engine::Ref* sender);
    void onGet(engine::Ref* sender);

protected:
    TaskScore() = default;

private:
    void showSlot(int slot, const TiXmlElement* reward);

    engine::RefPtr<engine::LabelBMFont> m_lbmName;
    engine::RefPtr<engine::LabelBMFont> m_lbmScore;
    engine::RefPtr<engine::LabelBMFont> m_lbmGet;
    engine::RefPtr<engine::ControlButton> m_btnClose;
    engine::RefPtr<engine::ControlButton> m_btnGet;
    std::array<engine::RefPtr<engine::Sprite>, kSlots> m_sprIcon;
    std::array<engine::RefPtr<LevelRewardItem>, kSlots> m_levelRewardItem;
    std::array<engine::RefPtr<engine::LabelBMFont>, kSlots> m_lbmNames;
    std::array<engine::RefPtr<engine::LabelBMFont>, kSlots> m_lbmNum;

    int m_milestone = 0;
};

// Registered under "TaskScore" by Load().
class TaskScoreLoader : public engine::NodeLoaderFor<TaskScore, engine::SpriteLoader> {
public:
    static TaskScoreLoader* loader() { return engine::create<TaskScoreLoader>(); }
};
