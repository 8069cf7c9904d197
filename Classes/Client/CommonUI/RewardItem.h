#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"

class CreatureCard;
class Reward;
class RewardView;
class Task;
class TaskItem;

// What the player just received, one reward per tap: items with their
// count, new cards, diamonds, coupons, crystals, quests and gold, in that
// order. The first reward opens the presentation; rewards that arrive while
// it is open join its queue. The tap after the last reward closes it and
// checks whether the bag overflowed.
class RewardItem : public engine::Layer, public engine::MemberAssigner, public engine::NodeLoadedListener {
public:
    static constexpr int kTouchPriority = -11;
    static constexpr const char* kStepSound = "soundeff/soundeff_0009.mp3";
    static constexpr float kGrowSeconds = 0.15f;
    static constexpr float kResetSeconds = 0.01f;
    static constexpr float kGrownScale = 1.2f;
    static constexpr float kBackgroundTurnSeconds = 30;
    // Where a new card stands.
    static constexpr float kCardX = 480;
    static constexpr float kCardY = 384;
    // The bag that must be cleared before anything else.
    static constexpr int kFullBag = 100;
    // The levels after which the result view points at its quests.
    static constexpr int kQuestHintFirstMap = 10104;
    static constexpr int kQuestHintLastMap = 10109;

    static RewardItem* create();
    static RewardItem* Load();

    static void onSetRewardGold(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    static void onSetRewardDiamond(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    static void onSetRewardCoupon(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    static void onSetRewardCrystal(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    static void onSetRewardItem(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    // Nothing for a card whose creature the table lacks.
    static void onSetRewardCard(engine::Node* node, const std::shared_ptr<Reward>& reward, bool addToNode);
    static void onSetRewardTask(engine::Node* node, const std::shared_ptr<Task>& task, bool addToNode);

    // The next reward; after the last, the close.
    void nextRewardItem();
    void rewardItemClosed();
    // The bag check after the rewards.
    static void rewardItemCloseRewardView(RewardView* view);

    // The open presentation, or null.
    static RewardItem* getRewardItem() { return s_rewardItem; }
    engine::LabelBMFont* getCountLabel() const { return m_rewardItemNum.get(); }
    engine::LabelBMFont* getNameLabel() const { return m_rewardItemName.get(); }
    engine::Sprite* getItemBox() const { return m_rewardItem.get(); }
    engine::Sprite* getItemIcon() const { return m_rewardItemIcon.get(); }
    engine::Sprite* getItemGlow() const { return m_rewardItemColor.get(); }
    TaskItem* getTaskRow() const { return m_rewardItemTask.get(); }
    engine::Sprite* getCurrency() const { return m_sprRewardDiamond.get(); }
    CreatureCard* getCurrentCard() const { return m_currentCard.get(); }
    bool isReady() const { return m_ready; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    bool onTouchBegan(engine::Touch* touch) override;
    // A presentation whose scene went away is no longer the open one, so
    // later rewards open a new one.
    void cleanup() override;

    // Tests: no presentation open, nothing shown yet in the process.
    static void reset();

protected:
    RewardItem() = default;

private:
    enum Kind { kItems, kCards, kDiamonds, kCoupons, kCrystals, kTasks, kGold, kKinds };

    // The open presentation, opened over the node when none is.
    static RewardItem* presentation(engine::Node* node, bool addToNode, bool& opened);
    template <class Queue>
    static void present(engine::Node* node, bool addToNode, Queue queue);
    static CreatureCard* onCreateCreCard(const std::shared_ptr<Reward>& reward);

    void showItem();
    void showCard();
    void showCurrency(int amount, const char* picture, Kind kind);
    void showTask();
    // Grows the node to its full scale: the first time in the process from
    // where it stands, later from the reset scale.
    void grow(engine::Node* node, Kind kind, float resetScale, float fullScale);
    void hideItem();
    void hideCard();
    void dropCards();
    void onTaskGrown();
    void forget();

    engine::RefPtr<engine::Sprite> m_rewardItemBackground;
    engine::RefPtr<engine::LabelBMFont> m_rewardItemNum;
    engine::RefPtr<engine::LabelBMFont> m_rewardItemName;
    engine::RefPtr<engine::Sprite> m_rewardItem;
    engine::RefPtr<engine::Sprite> m_rewardItemIcon;
    engine::RefPtr<engine::Sprite> m_rewardItemColor;
    engine::RefPtr<TaskItem> m_rewardItemTask;
    engine::RefPtr<engine::Sprite> m_sprRewardDiamond;

    std::vector<std::pair<int, int>> m_items;
    // Entries are emptied once their card has been shown.
    std::vector<engine::RefPtr<CreatureCard>> m_cards;
    std::vector<std::shared_ptr<Task>> m_tasks;
    int m_gold = 0;
    int m_diamonds = 0;
    int m_coupons = 0;
    int m_crystals = 0;
    bool m_ready = true;
    engine::RefPtr<CreatureCard> m_currentCard;

    // Holds one reference.
    static RewardItem* s_rewardItem;
    static int s_shown[kKinds];
    static bool s_grownOnce[kKinds];
};
