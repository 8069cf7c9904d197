/*
 * Puts a fresh hero into the client logic for each test, feeds battle results to the result view
 * and drives it with taps and frames. Rewards built by reward() enter through campaignWin(), tap()
 * and framesUntil() move the view along, and runningLayer(), takeEffects() and drawn() read back
 * what came of it. The view, its boxes and the texture cache are shared beyond one test, so the
 * destructor resets them.
 */
#include "Client/LevelSelect/RewardViewFixture.h"

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/draw/Canvas.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/TouchDispatcher.h"

using namespace engine;

RewardViewFixture::RewardViewFixture() {
    logic().setUserId(kUid);
    m_hero = std::make_shared<Role>();
    m_hero->m_name = "Ayla";
    m_hero->m_party = 1;
    m_hero->m_level = 5;
    m_hero->m_exp = 10;
    m_hero->m_items = std::make_shared<ItemManager>();
    logic().setOwnRole(m_hero);
    // Marks the sounds played so far as seen, so a test's first call returns just its own.
    takeEffects();
}

RewardViewFixture::~RewardViewFixture() {
    RewardItem::reset();
    MessageBox3::reset();
    RewardView::reset();
    g_Texture2DCache.clear();
}

std::shared_ptr<Reward> RewardViewFixture::reward(int type, int value, int id) {
    auto made = std::make_shared<Reward>();
    made->m_type = type;
    made->m_value = value;
    made->m_id = id;
    return made;
}

void RewardViewFixture::campaignWin(std::initializer_list<std::shared_ptr<Reward>> rewards,
                                    int evaluationMapId, int lastEvaluation) {
    // The first reward builds the view and later ones add to it. An empty list sets the won flag
    // but makes no view. The values of -1 stand for results a campaign battle does not have.
    DC()->setWon(true);
    for (const std::shared_ptr<Reward>& each : rewards)
        RewardView::onSetReward(each, runningLayer(), true, -1, -1, evaluationMapId, lastEvaluation, -1, -1,
                                -1, -1, -1);
}

Node* RewardViewFixture::runningLayer() {
    Scene* running = Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? running->getChildren().front() : nullptr;
}

void RewardViewFixture::tap(Node* node) {
    ASSERT_TRUE(node);
    const Size& size = node->getContentSize();
    TouchDispatcher::getInstance()->tap(node->convertToWorldSpace(Point(size.width / 2, size.height / 2)));
}

void RewardViewFixture::tapAt(float x, float y) {
    TouchDispatcher::getInstance()->tap(Point(x, y));
}

int RewardViewFixture::framesUntil(const std::function<bool()>& condition, int limit) {
    // The condition is checked before the first frame, so 0 means that it held already, and
    // callers test for a result of at least 0.
    for (int taken = 0; taken <= limit; ++taken) {
        if (condition()) return taken;
        frames(1);
    }
    return -1;
}

std::vector<std::string> RewardViewFixture::takeEffects() {
    const std::vector<std::string>& played = Audio::getInstance()->getPlayedEffects();
    // Copies from the remembered index on, which relies on the list of played sounds not shrinking
    // during a test.
    std::vector<std::string> fresh(played.begin() + static_cast<long>(m_effectsSeen), played.end());
    m_effectsSeen = played.size();
    return fresh;
}

std::unique_ptr<Canvas> RewardViewFixture::drawn() {
    const Size& size = Director::getInstance()->getWinSize();
    auto canvas = std::make_unique<Canvas>(static_cast<int>(size.width), static_cast<int>(size.height));
    Director::getInstance()->drawScene(*canvas);
    return canvas;
}
