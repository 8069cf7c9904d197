// How the result view brings its numbers in: the campaign stars and value
// pulses, the experience bar across level-ups, the PvP medal and the score
// bar through the rank bands, the sparkles of a win and the level-up
// notice. Each step is started by the end of the previous step's action.
#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/GameAnimationManager.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/TolerantFormat.h"
#include "Model/Arithmetic.h"
#include "Model/GameRes.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/CallFuncN.h"
#include "platform/actions/FadeIn.h"
#include "platform/actions/FadeOut.h"
#include "platform/actions/ProgressFromTo.h"
#include "platform/actions/ScaleBy.h"
#include "platform/actions/ScaleTo.h"
#include "platform/actions/Sequence.h"
#include "platform/actions/Spawn.h"
#include "platform/audio/Audio.h"
#include "platform/base/Random.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/ParticleSystem.h"

namespace {

// One rank band per 100 points of score from 800; the top band runs from
// 2700 to 3000 and takes every score above.
constexpr int kFirstBandHigh = 900;
constexpr int kBandWidth = 100;
// Twenty bands are five medals with four numerals each, so kMedals, kNumerals, kBands and
// kBandsPerMedal have to change together; band 19 gives medal index 4 and numeral index 3, the
// last entry of both tables.
constexpr int kBands = 20;
// Has to match where the regular bands end: the last one before it, band 18, starts at 900 + 17 *
// 100 = 2600 and ends at 2700.
constexpr int kTopBandLow = 2700;
constexpr int kTopBandHigh = 3000;
constexpr int kBandsPerMedal = 4;
constexpr const char* kMedals[] = {"Icon/qintongxunzhan.png", "Icon/baiyinxunzhan.png",
                                   "Icon/huangjinxunzhan.png", "Icon/baijinxunzhan.png",
                                   "Icon/zuanshixunzhan.png"};
constexpr const char* kNumerals[] = {"IV", "III", "II", "I"};
// Where sparkles may fall on the background.
constexpr long kSparkleWidth = 960;
constexpr long kSparkleHeight = 640;
constexpr long kSparkleScales = 50;
// The campaign sequence counts 1 to 3 for the stars, then 4, 5 and 6 for gold, experience and
// quests. The PvP sequence counts 1 to 3 in the same m_aniStep field, so the two can't run side by
// side on one view.
constexpr int kQuestStep = 6;
constexpr int kLastStarStep = 3;
constexpr int kGoldStep = 4;
constexpr int kExpStep = 5;
constexpr int kLastPvPStep = 3;

// A bar's fill; full for a whole under 1 (a level the table gives no
// requirement).
float barPercent(long long part, long long whole) {
    return whole < 1 ? 100 : static_cast<float>(part) / static_cast<float>(whole) * 100;
}

}  // namespace

// ---- Campaign win ----

void RewardView::setRewardViewAni() {
    // A state machine that calls itself back: each call advances m_aniStep by one and starts an
    // action whose end makes the next call. Calls after the quest step do nothing. When the logic
    // holds a boss HP value, the sequence never starts.
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic && logic->getBossHpLeft() != ClientLogic::kBossHpUnset) return;
    ++m_aniStep;
    if (m_aniStep <= kLastStarStep && m_evaluation >= m_aniStep) {
        engine::Audio::getInstance()->playEffect(kPopSound);
        if (m_btnReward1) m_btnReward1->setEnabled(false);
        engine::Sprite* star = m_sprRewardEvaluation[static_cast<size_t>(m_aniStep - 1)].get();
        // A missing star must not break the chain, so the next step starts at once. The recursion
        // ends because the step number grows with each call.
        if (!star) {
            setRewardViewAni();
            return;
        }
        star->setVisible(true);
        star->runAction(
            engine::Sequence::create(engine::ScaleTo::create(kStarGrowSeconds, kStarScale),
                                     engine::ScaleTo::create(kStarShrinkSeconds, 1.0f),
                                     engine::CallFunc::create(this, &RewardView::setRewardViewAni)));
        if (engine::ParticleSystem* effect = engine::ParticleSystem::create(kStarEffect)) {
            // The effect takes itself out of the view once it has finished, so no pointer to it is
            // kept.
            effect->setAutoRemoveOnFinish(true);
            effect->setPosition(star->getPosition());
            addChild(effect);
        }
        return;
    }
    if (m_aniStep < kExpStep) {
        // Jumps over the stars that were not earned. With an evaluation of 1, step 2 fails the
        // star test, the step becomes 4 and the gold value pulses next; without the jump, steps 2,
        // 3 and 4 would each pulse it.
        m_aniStep = kGoldStep;
        valuePulse(m_rewardMoneyValue.get());
        return;
    }
    if (m_aniStep == kExpStep) {
        // The pulse alone carries the sequence on to the quest step. The experience bar runs
        // beside it with its own callback, so the quests may appear while the bar is still
        // filling.
        valuePulse(m_rewardExpValue.get());
        setExpProgressAction();
        return;
    }
    if (m_aniStep == kQuestStep) {
        if (s_lastEvaluation == 0) openLevelQuests();
        if (m_btnReward1) m_btnReward1->setEnabled(true);
    }
}

void RewardView::valuePulse(engine::Node* node) {
    if (!node) {
        setRewardViewAni();
        return;
    }
    node->setVisible(true);
    // ScaleBy is relative, so its reverse brings the node back to whatever scale it had before,
    // unlike pulse(), which ends at exactly 1.
    engine::ScaleBy* grow = engine::ScaleBy::create(kValuePulseSeconds, kValuePulseScale);
    node->runAction(engine::Sequence::create(grow, grow->reverse(),
                                             engine::CallFunc::create(this, &RewardView::setRewardViewAni)));
}

// A first clear presents the quests the level opens.
void RewardView::openLevelQuests() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    for (const TiXmlElement* quest : GameRes::resFindQuestByOpenLevel(logic->getMapId())) {
        auto task = std::make_shared<Task>();
        task->import(quest);
        task->m_id = xml::intOr(quest, "id", 0);
        RewardItem::onSetRewardTask(this, task, true);
        m_taskHint = true;
    }
}

// ---- Experience ----

// Walks back from the role's level and experience by the experience gained.
// The level-up table may lack a level or give it no requirement; the walk
// stops there, as it does below level 1, and starts the bar at that level's
// beginning.
void RewardView::calcInitialLvAndExp() {
    // Values that are already set are kept, so a repeated call doesn't restart the walk.
    if (m_aniLevel != 0 || m_aniExp != 0) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    const int level = role->m_level;
    const long long exp = role->m_exp;
    if (exp - m_expGained >= 0) {
        m_aniLevel = level;
        m_aniExp = clampToInt(exp - m_expGained);
        return;
    }
    m_aniLevel = level;
    // Example: level 5 with 30 experience after a gain of 100 leaves 70 to walk back. If level 4
    // needs 80, left becomes -10, and the bar starts at level 4 with 10 experience.
    long long left = m_expGained - exp;
    for (int below = level - 1; left >= 1 && below >= 1; --below) {
        const int need = GameRes::resFindLevelUpExp(below);
        if (need < 1) break;
        m_aniLevel = below;
        left -= need;
    }
    // Only an overshoot leaves a remainder to show. When the walk ends exactly on a level's start,
    // or stops early, m_aniExp stays 0.
    if (left < 0) m_aniExp = clampToInt(-left);
}

void RewardView::setExpProgressAction() {
    if (!m_expBar || m_aniLevel < 1) return;
    const long long need = std::max(0, GameRes::resFindLevelUpExp(m_aniLevel));
    const long long reached = static_cast<long long>(m_expGained) + m_aniExp;
    // One run stops at the end of the current level; the rest is left to callBackProgress. With 10
    // of 80 reached and 100 gained, the bar goes from 12.5 to 100 percent.
    const long long fill = reached - need > 0 ? need : reached;
    m_expBar->runAction(engine::Sequence::create(
        engine::ProgressFromTo::create(kBarRunSeconds, barPercent(m_aniExp, need), barPercent(fill, need)),
        engine::CallFunc::create(this, &RewardView::callBackProgress)));
}

void RewardView::callBackProgress() {
    const long long need = std::max(0, GameRes::resFindLevelUpExp(m_aniLevel));
    // Takes off what this level used up: 100 + 10 - 80 leaves 30 for the next level, which starts
    // from 0. After the last run the result is zero or less, unless the level has no requirement.
    m_expGained = clampToInt(static_cast<long long>(m_expGained) + m_aniExp - need);
    ++m_aniLevel;
    m_aniExp = 0;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    // The role already holds its final level, so this is what ends the chain: once the animated
    // level passes it, neither the label nor the bar moves again.
    if (!role || role->m_level < m_aniLevel) return;
    if (m_rewardLevelLBBM) m_rewardLevelLBBM->setString("Lv." + std::to_string(m_aniLevel));
    setExpProgressAction();
}

// ---- PvP ----

void RewardView::setRewardViewPvP(int s, bool withBar) {
    // Example: 1234 gives (1234 - 900) / 100 + 1 = band 4, which runs from 1200 to 1300 and shows
    // the second medal with numeral IV. Scores under 900 fall into band 0, from 800 to 900.
    const int band = s < kFirstBandHigh ? 0 : std::min((s - kFirstBandHigh) / kBandWidth + 1, kBands - 1);
    const bool top = band == kBands - 1;
    m_bandLow = top ? kTopBandLow : kFirstBandHigh + (band - 1) * kBandWidth;
    m_bandHigh = top ? kTopBandHigh : m_bandLow + kBandWidth;
    if (m_rewardPvPScoreMedalSPR) {
        const std::string medal =
            engine::FileUtils::getInstance()->fullPathForFilename(kMedals[band / kBandsPerMedal]);
        if (engine::Texture2D* texture = findTexture2D(medal)) m_rewardPvPScoreMedalSPR->setTexture(texture);
    }
    if (m_rewardPvPScoreNameLBBM) m_rewardPvPScoreNameLBBM->setString(kNumerals[band % kBandsPerMedal]);
    if (m_rewardPvPScoreTitleLBBM)
        m_rewardPvPScoreTitleLBBM->setString(
            GameRes::resGetUIMessage("PvPScoreName" + std::to_string(band + 1), true));
    // The band edges, medal and texts are updated in either case. callBackPvPScoreProgress passes
    // false because the action it starts next sets the fill itself.
    if (!withBar || !m_scoreBar) return;
    m_scoreBar->setPercentage(top ? barPercent(s, kTopBandHigh)
                                  : barPercent(s - m_bandLow, m_bandHigh - m_bandLow));
}

void RewardView::setRewardViewPvPAni() {
    ++m_aniStep;
    // Also keeps the index into steps in range; kLastPvPStep has to equal the number of entries
    // there.
    if (m_aniStep > kLastPvPStep) return;
    struct Step {
        engine::Node* node;
        float growSeconds;
        float shrinkSeconds;
    };
    const Step steps[] = {
        {m_rewardPvPScoreMedalSPR.get(), kMedalPulseSeconds, kMedalPulseSeconds},
        {m_rewardPvPScoreValue.get(), kPvPValueGrowSeconds, kPvPValueShrinkSeconds},
        {m_rewardPvPGloryValue.get(), kPvPValueGrowSeconds, kPvPValueShrinkSeconds},
    };
    const Step& step = steps[m_aniStep - 1];
    engine::Audio::getInstance()->playEffect(kPopSound);
    // The score bar starts together with the score's pulse and then runs on through its own
    // callback, while the pulses go on to the glory value.
    if (m_aniStep == 2) setPvPProgressAction();
    pulse(step.node, step.growSeconds, kValuePulseScale, step.shrinkSeconds,
          &RewardView::setRewardViewPvPAni);
}

// A spire result shows its coupons, not the PvP medal and numbers.
void RewardView::pulse(engine::Node* node, float growSeconds, float grownScale, float shrinkSeconds,
                       void (RewardView::*next)()) {
    if (!node) {
        (this->*next)();
        return;
    }
    // The action runs even on a hidden node, because its end is what starts the next step.
    node->setVisible(m_coupon == kNotGiven);
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(growSeconds, grownScale),
                                             engine::ScaleTo::create(shrinkSeconds, 1.0f),
                                             engine::CallFunc::create(this, next)));
}

void RewardView::setPvPProgressAction() {
    // Needs the band edges that setRewardViewPvP works out, so that call comes first. Without a
    // band width, barPercent would answer 100 for every score.
    if (!m_scoreBar || m_bandHigh == m_bandLow) return;
    const long long added = m_scoreAdd;
    const long long before = m_scoreBefore;
    const long long band = m_bandHigh - m_bandLow;
    // The run stops at the band's upper edge. From 880 with 50 added, the target is 900 and the
    // bar goes from 80 to 100 percent; the other 30 points wait for the callback.
    const long long target = added + before - m_bandHigh < 1 ? added + before : m_bandHigh;
    m_scoreBar->runAction(engine::Sequence::create(
        engine::ProgressFromTo::create(kBarRunSeconds, barPercent(before - m_bandLow, band),
                                       barPercent(target - m_bandLow, band)),
        engine::CallFunc::create(this, &RewardView::callBackPvPScoreProgress)));
}

// The run goes on band by band; in the top band, which takes every score
// above, it ends.
void RewardView::callBackPvPScoreProgress() {
    const long long total = static_cast<long long>(m_scoreAdd) + m_scoreBefore;
    // Copied because setRewardViewPvP overwrites m_bandHigh, and the old edge is still needed for
    // the comparison below.
    const int high = m_bandHigh;
    // What is left above the band just filled: 930 - 900 = 30 goes on from 900 in the next band,
    // up to 30 percent. There the rest is 930 - 1000, below 1, and the run ends.
    m_scoreAdd = clampToInt(total - high);
    if (m_scoreAdd < 1) return;
    m_scoreBefore = high;
    setRewardViewPvP(clampToInt(total), false);
    // An unchanged edge means the top band. With a total of 3100, the rest would be 100 after each
    // run, and the bar would be started again without end.
    if (m_bandHigh == high) return;
    setPvPProgressAction();
}

// ---- Level-up and sparkles ----

void RewardView::onLevelUp() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || logic->getLevelsGained() < 1) return;
    GameAnimationManager::PlayEffectOnce(this, kLevelUpAnimation, 0, 0, 0);
    const std::string text = tolerantFormat(GameRes::resGetUIMessage("GetEnegy", true), kLevelUpEnergy);
    GameAnimationManager::PlayMovingTextOnce(this, text.c_str(), 0, kLevelUpTextDy, 0);
    // Uses up the gain, so another call shows no second notice until new levels are set.
    logic->setLevelsGained(0);
}

void RewardView::update(float dt) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !logic->isWon()) return;
    m_sparkleTime += dt;
    if (m_sparkleTime <= kSparkleEvery) return;
    makeSparkle();
    // Starts again from zero instead of keeping the excess, so a long frame yields one sparkle and
    // not a burst.
    m_sparkleTime = 0;
}

void RewardView::makeSparkle() {
    if (!m_rewardBack) return;
    engine::Sprite* sparkle = engine::Sprite::create(kSparklePicture);
    if (!sparkle) return;
    const long x = engine::Random::next() % kSparkleWidth;
    const long y = engine::Random::next() % kSparkleHeight;
    // The start scale stays below 0.5; a draw of 25 gives 0.25, which then grows to 1.25.
    const float scale = static_cast<float>(engine::Random::next() % kSparkleScales) / 100;
    sparkle->setPosition(static_cast<float>(x), static_cast<float>(y));
    sparkle->setScale(scale);
    // Starts invisible, so the sparkle doesn't flash at full strength before the fade-in takes
    // hold.
    sparkle->setOpacity(0);
    m_rewardBack->addChild(sparkle);
    // Growing and fading run at the same time, and the removal waits for the longer of the two.
    // CallFuncN hands the sparkle to removeSparkle, so the view needs no list of live sparkles.
    sparkle->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(kSparkleGrowSeconds, scale + 1),
                              engine::Sequence::create(engine::FadeIn::create(kSparkleFadeSeconds),
                                                       engine::FadeOut::create(kSparkleFadeSeconds))),
        engine::CallFuncN::create(this, &RewardView::removeSparkle)));
}

void RewardView::removeSparkle(engine::Node* sparkle) {
    sparkle->removeFromParentAndCleanup(true);
}
