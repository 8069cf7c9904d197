#include "Client/LevelSelect/RewardView.h"

#include <string>

#include "Client/ClientLogic.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/RewardViewNotify.h"
#include "Client/ScreenScene.h"
#include "Client/StandInLog.h"
#include "Model/Reward.h"
#include "platform/director/Director.h"

engine::RefPtr<RewardView> RewardView::s_rewardView;

RewardView* RewardView::create() {
    return engine::create<RewardView>();
}

RewardView* RewardView::Load() {
    StandInLog::record("RewardView::Load");
    return create();
}

bool RewardView::init() {
    if (!engine::Layer::init()) return false;
    m_rewardToTaskView = engine::Node::create();
    addChild(m_rewardToTaskView);
    return true;
}

RewardView* RewardView::showShared() {
    s_rewardView = Load();
    engine::Director::getInstance()->replaceScene(screenScene(s_rewardView.get()));
    return s_rewardView.get();
}

void RewardView::listenTo(engine::Node* parent) {
    auto* listener = dynamic_cast<RewardViewNotify*>(parent);
    if (!listener || m_listener) return;
    m_listener = listener;
    m_listenerNode = parent;
}

void RewardView::onSetReward(std::shared_ptr<Reward> reward, engine::Node* parent, bool won, int score,
                             int glory, int, int, int scoreAdd, int, int, int, int) {
    StandInLog::record("RewardView::onSetReward " + std::to_string(reward ? reward->m_type : 0) + " " +
                       std::to_string(reward ? reward->m_value : 0) + " " + (won ? "won" : "lost") + " " +
                       std::to_string(score) + " " + std::to_string(glory) + " " + std::to_string(scoreAdd));
    RewardView* view = s_rewardView ? s_rewardView.get() : showShared();
    view->listenTo(parent);
    view->m_won = won;
    view->m_score = score;
    if (reward) view->m_rewards.push_back(std::move(reward));
}

void RewardView::onSetFailed(engine::Node* parent, bool won, int score) {
    if (s_rewardView) return;
    StandInLog::record("RewardView::onSetFailed " + std::string(won ? "won" : "lost") + " " +
                       std::to_string(score));
    RewardView* view = showShared();
    view->listenTo(parent);
    view->m_failed = true;
    view->m_won = won;
    view->m_score = score;
}

void RewardView::clearRewardView() {
    StandInLog::record("RewardView::clearRewardView");
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setWon(false);
    s_rewardView = nullptr;
}

void RewardView::ExitScene() {
    StandInLog::record("RewardView::ExitScene");
    engine::RefPtr<RewardView> keep(this);
    RewardViewNotify* listener = m_listener;
    engine::RefPtr<engine::Node> listenerNode = std::move(m_listenerNode);
    m_listener = nullptr;
    if (listener) listener->onRewardViewClosed(this);
}

void RewardView::switchToItemScene() {
    ExitScene();
    engine::Director::getInstance()->pushScene(ItemScene::scene());
}

int RewardView::checkEvaluationLastForVoteUrl() {
    StandInLog::record("RewardView::checkEvaluationLastForVoteUrl");
    return 0;
}

void RewardView::setArrow(int x, int y) {
    StandInLog::record("RewardView::setArrow " + std::to_string(x) + " " + std::to_string(y));
}

void RewardView::showRewardRemainCheck(int extra, int available) {
    StandInLog::record("RewardView::showRewardRemainCheck " + std::to_string(extra) + " " +
                       std::to_string(available));
}
