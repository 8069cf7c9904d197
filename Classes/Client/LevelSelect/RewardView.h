#pragma once

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class ItemSingle;
class Reward;
class Role;
class WebAnswer;

namespace engine {
class Scene;
}

// The screen that closes every battle and every sweep: a campaign win with
// its stars, experience, gold and item tiles, a loss with its advice
// buttons, a PvP result with score, glory and rank medal, a spire result
// with coupons and floor, and an event-boss result with the boss's HP, the
// damage and the runestones. It is fed one reward per onSetReward call; the
// first call builds the one live view in a new scene that replaces the
// running one. Items, cards, diamonds and crystals wait in queues for the
// OK button, which hands them to the reward presentation (RewardItem); when
// that closes, the view leaves for the screen the battle came from
// (ExitScene, RewardViewExit.cpp). The animations and rank bands are in
// RewardViewAnimations.cpp.
class RewardView : public engine::Layer,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    static constexpr int kZOrder = 1;
    static constexpr int kTouchPriority = 10;
    // What callers pass for a value they do not give.
    static constexpr int kNotGiven = -1;
    static constexpr int kTiles = 6;
    static constexpr int kStars = 3;
    // The event boss's HP is measured against this.
    static constexpr int kBossHpScale = 1000000;
    static constexpr int kEventMapId = 103100;
    // Advice buttons and their hints wait for this tutorial step.
    static constexpr int kAdviceStep = 41;
    static constexpr int kTutorialStepIn = 22;
    static constexpr int kTutorialStepOut = 23;
    // Bag slots above this cannot be bought.
    static constexpr int kLastBuyableSlot = 100;
    // Red dots by kind.
    static constexpr int kSkillDot = 1;
    static constexpr int kTaskDot = 2;
    static constexpr float kDotX = 60;
    static constexpr float kDotY = 50;
    // The guide arrow stands off the point it shows and bobs.
    static constexpr float kArrowDx = -5;
    static constexpr float kArrowDy = 30;
    static constexpr float kArrowBob = 10;
    static constexpr float kArrowBobSeconds = 0.5f;
    // Animations (RewardViewAnimations.cpp).
    static constexpr float kStarGrowSeconds = 0.01f;
    static constexpr float kStarShrinkSeconds = 0.2f;
    static constexpr float kStarScale = 3.0f;
    static constexpr float kValuePulseSeconds = 0.2f;
    static constexpr float kValuePulseScale = 2.0f;
    static constexpr float kBarRunSeconds = 0.5f;
    static constexpr float kMedalPulseSeconds = 0.1f;
    static constexpr float kPvPValueGrowSeconds = 0.2f;
    static constexpr float kPvPValueShrinkSeconds = 0.1f;
    static constexpr float kSparkleEvery = 0.2f;
    static constexpr float kSparkleGrowSeconds = 1.6f;
    static constexpr float kSparkleFadeSeconds = 0.8f;
    static constexpr int kLevelUpAnimation = 12024;
    static constexpr int kLevelUpEnergy = 20;
    static constexpr int kLevelUpTextDy = -200;
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kOverflowSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kBoughtSound = "soundeff/soundeff_0010.mp3";
    static constexpr const char* kPopSound = "soundeff/soundeff_0024.mp3";
    static constexpr const char* kStarEffect = "effect/upgradeEquipment.plist";
    static constexpr const char* kSparklePicture = "ui/commonui/sl_guangban.png";
    static constexpr const char* kVotedKey = "voted";

    static RewardView* create();
    // Registers "RewardView" and "ItemSingle", reads the layout "reward".
    static RewardView* Load();

    // One reward of a result; the first builds the view. The ints are -1
    // when not given: score (>= 0: a PvP or spire result), glory, the map
    // whose evaluation the answer reported, the level's evaluation before
    // the battle, the score gained, the spire's coupons gained (>= 0: a
    // spire result), floor, ranking and friend card's creature.
    static void onSetReward(std::shared_ptr<Reward> reward, engine::Node* caller, bool win, int score,
                            int glory, int evaluationMapId, int lastEvaluation, int scoreAdd, int coupon,
                            int spireRank, int spireRanking, int spireFriendCard);
    // The view of a lost battle (score >= 0: a PvP loss); nothing while a
    // view is live.
    static void onSetFailed(engine::Node* caller, bool win, int score);
    // Clears the won flag and forgets the live view, so that the next
    // result builds a new one.
    static void clearRewardView();
    static RewardView* getRewardView() { return s_rewardView.get(); }
    // The played level's evaluation before the battle, from the latest
    // onSetReward; -1 from callers that give none.
    static int getLastEvaluation() { return s_lastEvaluation; }
    // Tests: no live view.
    static void reset();

    void setReward(const std::shared_ptr<Reward>& reward, bool win, int score, int glory, int evaluationMapId,
                   int scoreAdd, int coupon, int spireRank, int spireRanking, int spireFriendCard);
    void setFailed(bool win, int score);
    void showWinOrFail(bool win);
    // The bag cannot take count items beyond the firstSlot unlocked slots:
    // offers the slots that can still be bought.
    void showRewardRemainCheck(int count, int firstSlot);
    // Opens the review prompt once per installation; true when it opened.
    bool checkEvaluationLastForVoteUrl();
    void setArrow(int x, int y);
    void removeArrow();

    // Leaving (RewardViewExit.cpp).
    void ExitScene();
    void switchToItemScene();
    void checkSwitchScene();
    void arrivePointCheck(const std::string& key, int value);

    // Animations (RewardViewAnimations.cpp): each step's end runs the next.
    void setRewardViewAni();
    void setRewardViewPvPAni();
    // The rank band of score s: medal, numeral, title, and with withBar the
    // score bar.
    void setRewardViewPvP(int s, bool withBar);
    void calcInitialLvAndExp();
    void setExpProgressAction();
    void setPvPProgressAction();
    void onLevelUp();

    // Handlers bound by the layout.
    void onGetReward(engine::Ref* sender);
    void onFailToSkillView(engine::Ref* sender);
    void onFailToEquipmentView(engine::Ref* sender);
    void onFailToTaskView(engine::Ref* sender);
    void onFailToCardMenuView(engine::Ref* sender);
    // The overflow box's OK: buys the slots offered.
    void onMessageRemain();
    void rewardBuySlot(int slots);
    void rewardBuySlotResult(WebAnswer& answer);

    // Read and written by the reward presentation.
    bool m_taskHint = false;
    bool m_voteAsked = false;
    engine::ControlButton* getRewardToTaskView() const { return m_rewardToTaskView.get(); }

    // What the player sees, for tests.
    engine::Sprite* getBackground() const { return m_rewardBack.get(); }
    engine::Sprite* getTitle() const { return m_rewardTitle.get(); }
    engine::Sprite* getExpIcon() const { return m_rewardExp.get(); }
    engine::LabelBMFont* getExpValue() const { return m_rewardExpValue.get(); }
    engine::Sprite* getMoneyIcon() const { return m_rewardMoney.get(); }
    engine::LabelBMFont* getMoneyValue() const { return m_rewardMoneyValue.get(); }
    engine::Sprite* getLevelBack() const { return m_rewardLevelBack.get(); }
    engine::LabelBMFont* getLevelText() const { return m_rewardLevelText.get(); }
    engine::LabelBMFont* getLevelCaption() const { return m_rewardLevelLBBM.get(); }
    engine::LabelTTF* getFailLabel() const { return m_rewardFailLab.get(); }
    engine::ControlButton* getRewardToSkillView() const { return m_rewardToSkillView.get(); }
    engine::ControlButton* getRewardToEquipmentView() const { return m_rewardToEquipmentView.get(); }
    engine::ControlButton* getRewardToCardMenuView() const { return m_rewardToCardMenuView.get(); }
    engine::LabelBMFont* getPvPScore() const { return m_rewardPvPScore.get(); }
    engine::LabelBMFont* getPvPScoreValue() const { return m_rewardPvPScoreValue.get(); }
    engine::LabelBMFont* getPvPGlory() const { return m_rewardPvPGlory.get(); }
    engine::LabelBMFont* getPvPGloryValue() const { return m_rewardPvPGloryValue.get(); }
    engine::LabelBMFont* getRankTitle() const { return m_rewardPvPScoreTitleLBBM.get(); }
    engine::Sprite* getMedal() const { return m_rewardPvPScoreMedalSPR.get(); }
    engine::LabelBMFont* getRankNumeral() const { return m_rewardPvPScoreNameLBBM.get(); }
    engine::Sprite* getStar(int k) const { return m_sprRewardEvaluation[static_cast<size_t>(k - 1)].get(); }
    engine::Sprite* getStarBack(int k) const { return m_sprStarBack[static_cast<size_t>(k - 1)].get(); }
    engine::Sprite* getPortraitBack() const { return m_sprPicBack.get(); }
    engine::Sprite* getPortrait() const { return m_sprPic.get(); }
    engine::Sprite* getPortraitFrame() const { return m_sprPicFrame.get(); }
    engine::LabelBMFont* getFriendCaption() const { return m_lbbmSpireFriend.get(); }
    engine::LabelTTF* getFriendName() const { return m_labSpireFriendName.get(); }
    engine::Sprite* getFriendNameBack() const { return m_sprSpireFriendNameBack.get(); }
    engine::LabelBMFont* getSpireRankCaption() const { return m_lbbmSpireRank.get(); }
    engine::LabelBMFont* getSpireRankValue() const { return m_lbbmSpireRankValue.get(); }
    engine::LabelBMFont* getSpireText() const { return m_lbbmSpireText.get(); }
    engine::Sprite* getRunestoneIcon() const { return m_sprRunestone.get(); }
    engine::LabelBMFont* getRunestoneValue() const { return m_lbmRunestone.get(); }
    ItemSingle* getTile(int k) const { return m_rewardItem[static_cast<size_t>(k - 1)].get(); }
    engine::ControlButton* getOkButton() const { return m_btnReward1.get(); }
    engine::LabelBMFont* getOkCaption() const { return m_labBMBtnReward1.get(); }
    engine::ProgressTimer* getExpBar() const { return m_expBar.get(); }
    engine::ProgressTimer* getScoreBar() const { return m_scoreBar.get(); }
    engine::Sprite* getArrow() const { return m_arrow.get(); }
    // The red dot of the kind on its button, or null.
    engine::Sprite* getAttention(int kind) const;
    size_t getQueuedItems() const { return m_itemQueue.size(); }
    size_t getQueuedCards() const { return m_cardQueue.size(); }
    size_t getQueuedDiamonds() const { return m_diamondQueue.size(); }
    size_t getQueuedCrystals() const { return m_crystalQueue.size(); }
    int getEvaluation() const { return m_evaluation; }
    int getAniStep() const { return m_aniStep; }
    int getAniLevel() const { return m_aniLevel; }
    int getAniExp() const { return m_aniExp; }
    int getBandLow() const { return m_bandLow; }
    int getBandHigh() const { return m_bandHigh; }
    int getOverflowCount() const { return m_overflowCount; }
    int getBuyableCount() const { return m_buyableCount; }

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    // The sparkles of a won battle.
    void update(float dt) override;

protected:
    RewardView() = default;

private:
    using Queue = std::deque<std::shared_ptr<Reward>>;

    // The view built in a new scene that replaces the running one.
    static RewardView* build();
    void queueReward(const std::shared_ptr<Reward>& reward);
    void showVariant(bool win, int score, int glory, int evaluationMapId, int scoreAdd, int coupon,
                     int spireRank, int spireRanking, int spireFriendCard);
    void showPortraitRule(int spireFriendCard);
    void showBarRule();
    void showEventBoss(bool win);
    void showClassPortrait(const std::shared_ptr<Role>& role);
    // The experience bar at exp of level's requirement; full when the table
    // has no requirement for it.
    void showExpBar(int exp, int level);
    void openVotePrompt();
    void onComment();
    void leaveAfterFailedPurchase();
    void createAttention(engine::Node* node, int kind);
    void clearAttention(int kind);
    void checkSkillAppear();
    void checkTaskAppear();
    void evaluateHints();
    void openAdvice(bool alreadyOpen, engine::Scene* (*scene)());
    // Animation steps.
    void pulse(engine::Node* node, float growSeconds, float grownScale, float shrinkSeconds,
               void (RewardView::*next)());
    void valuePulse(engine::Node* node);
    void openLevelQuests();
    void callBackProgress();
    void callBackPvPScoreProgress();
    void makeSparkle();
    void removeSparkle(engine::Node* sparkle);
    void recordMilestones();
    void showNextCampaignScreen();

    engine::RefPtr<engine::Sprite> m_rewardBack;
    engine::RefPtr<engine::Sprite> m_rewardTitle;
    engine::RefPtr<engine::Sprite> m_rewardExp;
    engine::RefPtr<engine::LabelBMFont> m_rewardExpValue;
    engine::RefPtr<engine::Sprite> m_rewardMoney;
    engine::RefPtr<engine::LabelBMFont> m_rewardMoneyValue;
    engine::RefPtr<engine::Sprite> m_rewardLevelBack;
    engine::RefPtr<engine::Sprite> m_rewardLevel;
    engine::RefPtr<engine::LabelBMFont> m_rewardLevelText;
    engine::RefPtr<engine::LabelBMFont> m_rewardLevelLBBM;
    engine::RefPtr<engine::LabelTTF> m_rewardFailLab;
    engine::RefPtr<engine::ControlButton> m_rewardToSkillView;
    engine::RefPtr<engine::ControlButton> m_rewardToEquipmentView;
    engine::RefPtr<engine::ControlButton> m_rewardToTaskView;
    engine::RefPtr<engine::ControlButton> m_rewardToCardMenuView;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPScore;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPScoreValue;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPGlory;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPGloryValue;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPScoreTitleLBBM;
    engine::RefPtr<engine::Sprite> m_rewardPvPScoreMedalSPR;
    engine::RefPtr<engine::LabelBMFont> m_rewardPvPScoreNameLBBM;
    std::array<engine::RefPtr<engine::Sprite>, kStars> m_sprRewardEvaluation;
    std::array<engine::RefPtr<engine::Sprite>, kStars> m_sprStarBack;
    engine::RefPtr<engine::Sprite> m_sprPicBack;
    engine::RefPtr<engine::Sprite> m_sprPic;
    engine::RefPtr<engine::Sprite> m_sprPicFrame;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireFriend;
    engine::RefPtr<engine::LabelTTF> m_labSpireFriendName;
    engine::RefPtr<engine::Sprite> m_sprSpireFriendNameBack;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireRank;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireRankValue;
    engine::RefPtr<engine::LabelBMFont> m_lbbmSpireText;
    engine::RefPtr<engine::Sprite> m_sprRunestone;
    engine::RefPtr<engine::LabelBMFont> m_lbmRunestone;
    std::array<engine::RefPtr<ItemSingle>, kTiles> m_rewardItem;
    engine::RefPtr<engine::ControlButton> m_btnReward1;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnReward1;

    Queue m_cardQueue;
    Queue m_itemQueue;
    Queue m_diamondQueue;
    Queue m_crystalQueue;
    engine::RefPtr<engine::ProgressTimer> m_expBar;
    engine::RefPtr<engine::ProgressTimer> m_scoreBar;
    int m_overflowCount = 0;
    int m_buyableCount = 0;
    int m_evaluation = 0;
    int m_aniStep = 0;
    int m_expGained = 0;
    int m_aniLevel = 0;
    int m_aniExp = 0;
    int m_scoreAdd = 0;
    int m_scoreBefore = 0;
    int m_bandLow = 0;
    int m_bandHigh = 0;
    engine::RefPtr<engine::Sprite> m_arrow;
    float m_sparkleTime = 0;
    int m_coupon = kNotGiven;
    std::vector<engine::RefPtr<engine::Sprite>> m_attention;

    static engine::RefPtr<RewardView> s_rewardView;
    static int s_lastEvaluation;
};
