#pragma once

#include <memory>
#include <vector>

#include "platform/base/RefPtr.h"
#include "platform/nodes/Layer.h"

class RewardViewNotify;

class Reward;

// The battle result and reward view; it stands in for the view until the
// PvE screens are built. One shared view shows the rewards of a battle:
// the first result call builds it in a new scene that replaces the running
// one, later calls add to it. The parent of the first call, when it is a
// RewardViewNotify, is the view's listener: the view keeps it until
// leaving the view (ExitScene) has told it.
class RewardView : public engine::Layer {
public:
    static RewardView* create();
    static RewardView* Load();
    bool init() override;

    // Callers pass -1 for the values they do not know.
    static void onSetReward(std::shared_ptr<Reward> reward, engine::Node* parent, bool won, int score,
                            int glory, int unknown1, int unknown2, int scoreAdd, int spireCouponGain,
                            int spireRank, int spireRanking, int spireFriendCard);
    // The view of a lost battle (or a duel's end); nothing while a shared
    // view exists.
    static void onSetFailed(engine::Node* parent, bool won, int score);
    // Clears the client logic's won flag and forgets the shared view.
    static void clearRewardView();
    static RewardView* getRewardView() { return s_rewardView.get(); }
    // Tests: no shared view.
    static void reset() { s_rewardView = nullptr; }

    // Leaves the view: its listener is told, then let go.
    void ExitScene();
    void switchToItemScene();
    // 1 when the rating request opened; it needs the server's vote link.
    int checkEvaluationLastForVoteUrl();
    void setArrow(int x, int y);
    void showRewardRemainCheck(int extra, int available);

    const std::vector<std::shared_ptr<Reward>>& getRewards() const { return m_rewards; }
    bool isFailedView() const { return m_failed; }
    bool isWon() const { return m_won; }
    int getScore() const { return m_score; }
    engine::Node* getRewardToTaskView() const { return m_rewardToTaskView; }
    RewardViewNotify* getListener() const { return m_listener; }

    // Set when the rating request was opened.
    bool m_ratingShown = false;
    // Set when the view presented quests that the finished level opens.
    bool m_questsOpened = false;

protected:
    RewardView() = default;

private:
    // The shared view, built in a new scene that replaces the running one.
    static RewardView* showShared();
    void listenTo(engine::Node* parent);

    std::vector<std::shared_ptr<Reward>> m_rewards;
    bool m_failed = false;
    bool m_won = false;
    int m_score = 0;
    engine::Node* m_rewardToTaskView = nullptr;
    // The listener, kept alive through its node until it has been told.
    RewardViewNotify* m_listener = nullptr;
    engine::RefPtr<engine::Node> m_listenerNode;

    static engine::RefPtr<RewardView> s_rewardView;
};
