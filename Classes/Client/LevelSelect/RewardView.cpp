/*
 * Presents the outcome of a battle and hands its rewards to the player. The static entry points
 * either build a view in a scene of its own or pass a further reward to the one held in
 * s_rewardView. A reward is first shown and queued, then one of several layouts is chosen from the
 * score, the win flag and the event boss's HP. The OK button empties the queues into popups and,
 * with nothing left to show, asks for a review or leaves. A full bag can be enlarged through a web
 * request on the way. Leaving the stage empties the live slot and resets the boss's HP.
 */
#include "Client/LevelSelect/RewardView.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ItemTips.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/ItemScene/ItemSingle.h"
#include "Client/ServerInfo.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveBy.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"
#include "platform/store/UserDefault.h"

namespace {

constexpr const char* kSource = "Classes/Client/LevelSelect/RewardView";
constexpr const char* kWinBackground = "scene/n_shengli_bj.jpg";
constexpr const char* kLossBackground = "scene/n_shibai_bj.jpg";
constexpr const char* kWinBanner = "sl_shenglibiaozhi.png";
constexpr const char* kLossBanner = "sl_shibaibiaozhi.png";
constexpr const char* kExpBarFrame = "jm_jingyantiao.png";
constexpr const char* kScoreBarFrame = "jm_jingyantiao2.png";
constexpr const char* kCouponIcon = "n_longjing.png";
constexpr const char* kDotFrame = "Icon/n_hongdian.png";
constexpr const char* kArrowFrame = "ui/commonui/arrow.png";
constexpr const char* kClassPortraits[] = {"monster/datianshitou.png", "monster/meimotou.png",
                                           "monster/renyutou.png", "monster/yaojingtou.png",
                                           "monster/youlingtou.png"};
constexpr int kClasses = 5;
// The friendship an event battle earns with a backup friend.
constexpr const char* kFriendship = "+2";
constexpr const char* kNoFriendship = "+0";
constexpr int kRunestoneDamage = 100;
constexpr float kArrowTurn = 180;

// The numbers Reward::m_type carries. queueReward ignores a type that is not listed here, such as
// 6 or 7.
enum RewardType { kExperience = 1, kGold = 2, kItem = 3, kCard = 4, kDiamond = 5, kCrystal = 8 };

// The plus sign is fixed, so a negative value would read "+-5"; showBarRule clamps its runestones
// at zero before it comes here.
std::string plus(long long value) {
    return "+" + std::to_string(value);
}

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

template <class T>
void show(const engine::RefPtr<T>& node, bool visible) {
    PopupSupport::show(node, visible);
}

// A label the layout did not supply is null and is skipped, so callers can set texts without
// checking.
template <class Label>
void setText(const engine::RefPtr<Label>& label, const std::string& text) {
    if (label) label->setString(text);
}

void enable(const engine::RefPtr<engine::ControlButton>& button, bool enabled) {
    if (button) button->setEnabled(enabled);
}

// The bar fills from left to right: the midpoint lies on the left edge and the change rate lets
// only the width vary. A missing frame leaves an empty picture, but the caller still gets a bar.
engine::ProgressTimer* makeBar(const char* frame) {
    engine::Sprite* picture = engine::Sprite::create();
    if (engine::SpriteFrame* found = findFrame(frame)) picture->setDisplayFrame(found);
    engine::ProgressTimer* bar = engine::ProgressTimer::create(picture);
    bar->setType(engine::ProgressTimerType::Bar);
    bar->setAnchorPoint(engine::Point(0, 0));
    bar->setBarChangeRate(engine::Point(1, 0));
    bar->setMidpoint(engine::Point(0, 0.5f));
    return bar;
}

// A new view in the middle of the window replaces the running scene, and
// the battle's pictures go.
void showBuilt(RewardView* view) {
    PopupSupport::centreInWindow(view);
    // The cast relies on build(), which adds the view directly to a new Scene; a view nested
    // deeper would make it wrong.
    engine::Director::getInstance()->replaceScene(static_cast<engine::Scene*>(view->getParent()));
    if (std::shared_ptr<ClientLogic> logic = DC()) {
        logic->setBattleTexturesLoaded(true);
        logic->clearUnuseRes();
    }
}

}  // namespace

// The live view. The slot owns a reference, so the view outlives its scene until onExit,
// clearRewardView, reset or a newer build() lets go of it.
engine::RefPtr<RewardView> RewardView::s_rewardView;
int RewardView::s_lastEvaluation = RewardView::kNotGiven;

RewardView* RewardView::create() {
    return engine::create<RewardView>();
}

RewardView* RewardView::Load() {
    // Both classes must be known before the layout is read, because the reader creates nodes by
    // their registered names.
    engine::registerClass<RewardView, engine::LayerLoader>("RewardView");
    engine::NodeLoaderLibrary::getInstance()->registerNodeLoader("ItemSingle", ItemSingleLoader::loader());
    RewardView* view = engine::LayoutReader::read<RewardView>("reward");
    if (view) view->setZOrder(kZOrder);
    return view;
}

void RewardView::reset() {
    // Drops the slot's reference without taking the view out of a scene it may still be in.
    s_rewardView = nullptr;
    s_lastEvaluation = kNotGiven;
}

bool RewardView::init() {
    if (!Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

// ---- Entry points ----

RewardView* RewardView::build() {
    // Null when the layout cannot be read; the live slot then keeps what it had and no scene is
    // created.
    RewardView* view = Load();
    if (!view) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    // From here on a further onSetReward goes to this view instead of building another, even
    // before showBuilt puts it on the stage.
    s_rewardView = view;
    scene->addChild(view);
    return view;
}

// Takes one reward per call. The first call builds the view, replaces the scene and starts the
// animation; later calls only add to the live view. Experience, gold and an item, for example,
// make one build and two additions. A null reward queues nothing but still refreshes the layout.
void RewardView::onSetReward(std::shared_ptr<Reward> reward, engine::Node*, bool win, int score, int glory,
                             int evaluationMapId, int lastEvaluation, int scoreAdd, int coupon, int spireRank,
                             int spireRanking, int spireFriendCard) {
    s_lastEvaluation = lastEvaluation;
    if (RewardView* live = s_rewardView.get()) {
        // The slot can be emptied while these calls run, so the view is held by a reference of
        // this function's own.
        engine::RefPtr<RewardView> keep(live);
        live->setReward(reward, win, score, glory, evaluationMapId, scoreAdd, coupon, spireRank, spireRanking,
                        spireFriendCard);
        live->onLevelUp();
        return;
    }
    RewardView* view = build();
    if (!view) return;
    engine::RefPtr<RewardView> keep(view);
    engine::log("rewardView Show");
    // Placed before setReward, which reads the tutorial step to decide whether the advice buttons
    // appear.
    if (Tutorial::getTutorialStep() == kTutorialStepIn) Tutorial::onSetTutorial(view, kTutorialStepOut);
    // Kept from the call that builds the view; the live path above does not store its coupon here.
    view->m_coupon = coupon;
    view->setReward(reward, win, score, glory, evaluationMapId, scoreAdd, coupon, spireRank, spireRanking,
                    spireFriendCard);
    showBuilt(view);
    // The animation starts after setReward has filled in the figures and the new scene has been
    // set. A given score selects the PvP one.
    if (score == kNotGiven) {
        view->setRewardViewAni();
    } else {
        view->setRewardViewPvPAni();
    }
    view->onLevelUp();
}

// Does nothing while a view is live, so a result already shown is not overwritten. No reward is
// queued on this path, and the OK button therefore finds nothing to hand over.
void RewardView::onSetFailed(engine::Node*, bool win, int score) {
    if (s_rewardView) return;
    RewardView* view = build();
    if (!view) return;
    engine::RefPtr<RewardView> keep(view);
    view->setFailed(win, score);
    showBuilt(view);
}

void RewardView::clearRewardView() {
    // checkEvaluationLastForVoteUrl asks for this flag, so clearing it also rules out the review
    // prompt. The view is not removed from its scene here; the next onSetReward simply builds a
    // new one.
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setWon(false);
    s_rewardView = nullptr;
}

// ---- One reward ----

void RewardView::setReward(const std::shared_ptr<Reward>& reward, bool win, int score, int glory,
                           int evaluationMapId, int scoreAdd, int coupon, int spireRank, int spireRanking,
                           int spireFriendCard) {
    // Comes first because it sets the common base, with experience and money shown and the PvP
    // labels hidden, which showVariant then changes.
    showWinOrFail(win);
    // Up to kAdviceStep the four advice buttons are hidden and disabled. Hidden buttons also stop
    // the hints, since the skill and task checks return early for them, including when onEnter
    // runs them again.
    if (Tutorial::getTutorialStep() > kAdviceStep) {
        evaluateHints();
    } else {
        for (const auto* button :
             {&m_rewardToSkillView, &m_rewardToTaskView, &m_rewardToEquipmentView, &m_rewardToCardMenuView}) {
            show(*button, false);
            enable(*button, false);
        }
        show(m_rewardFailLab, false);
    }
    // Must precede showVariant, which counts m_itemQueue to know which tiles to hide; the other
    // way round the newest item's tile would be hidden again.
    if (reward) queueReward(reward);
    showVariant(win, score, glory, evaluationMapId, scoreAdd, coupon, spireRank, spireRanking,
                spireFriendCard);
}

// Experience and gold are only displayed. Items, cards, diamonds and crystals wait in their own
// queues until the OK button; items also fill a tile at once.
void RewardView::queueReward(const std::shared_ptr<Reward>& reward) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    switch (reward->m_type) {
        case kExperience:
            setText(m_rewardExpValue, plus(reward->m_value));
            m_expGained = reward->m_value;
            calcInitialLvAndExp();
            if (role) setText(m_rewardLevelLBBM, "Lv." + std::to_string(role->m_level));
            showClassPortrait(role);
            // The bar is drawn from m_aniExp and m_aniLevel while the label above shows the role's
            // own level, so the two need not agree at this point.
            showExpBar(m_aniExp, m_aniLevel);
            break;
        case kGold:
            setText(m_rewardMoneyValue, plus(reward->m_value));
            break;
        case kItem: {
            const TiXmlElement* item = GameRes::resFindItemData(reward->m_id);
            // Read before the push below, so it is the index of this item's tile: the first item
            // gets 0, the second 1.
            const size_t queued = m_itemQueue.size();
            // An item without data, or one beyond the last tile, fills no tile but is queued all
            // the same and so still reaches the player through the OK button.
            if (item && queued < kTiles) {
                if (ItemSingle* tile = m_rewardItem[queued].get()) {
                    tile->setlockItemSingleSlot(static_cast<int>(queued), false);
                    tile->setItemSingle(xml::intOr(item, "id", 0), reward->m_value, "");
                    tile->setVisible(true);
                }
            }
            m_itemQueue.push_back(reward);
            break;
        }
        case kCard:
            m_cardQueue.push_back(reward);
            break;
        case kDiamond:
            m_diamondQueue.push_back(reward);
            break;
        case kCrystal:
            m_crystalQueue.push_back(reward);
            break;
        default:
            break;
    }
}

// Picks the layout. A score of 0 or more means PvP or spire and is tested first, so the boss's HP
// does not matter there. Without a score it is a normal win, an event boss win or a loss, in that
// order. A coupon of 0 or more turns the PvP win into a spire win.
void RewardView::showVariant(bool win, int score, int glory, int evaluationMapId, int scoreAdd, int coupon,
                             int spireRank, int spireRanking, int spireFriendCard) {
    std::shared_ptr<ClientLogic> logic = DC();
    // A battle counts as an event boss battle as long as its HP left is set; onExit puts it back
    // to unset.
    const bool boss = logic && logic->getBossHpLeft() != ClientLogic::kBossHpUnset;
    if (score >= 0) {
        if (win) {
            m_scoreAdd = scoreAdd;
            // The score passed in already contains the gain: 1200 with a gain of 30 gives 1170,
            // the value the PvP display is first set to below.
            m_scoreBefore = score - scoreAdd;
            for (auto* node : {&m_rewardExp, &m_rewardMoney}) show(*node, false);
            for (auto* label : {&m_rewardExpValue, &m_rewardMoneyValue, &m_rewardLevelLBBM})
                show(*label, false);
            for (auto* label : {&m_rewardPvPScore, &m_rewardPvPGlory, &m_rewardPvPScoreTitleLBBM,
                                &m_rewardPvPScoreNameLBBM})
                show(*label, true);
            setText(m_rewardPvPScoreValue, std::to_string(score));
            setText(m_rewardPvPGloryValue, std::to_string(glory));
            // The spire layout reuses the money icon and label, hidden just above, for the
            // coupons, and hides the PvP labels again. A coupon count of 0 still selects it and
            // shows "+0".
            if (coupon >= 0) {
                show(m_lbbmSpireFriend, true);
                setText(m_labSpireFriendName, logic ? logic->getSpireFriendName() : std::string());
                show(m_labSpireFriendName, true);
                show(m_sprSpireFriendNameBack, true);
                PopupSupport::showFrame(m_rewardMoney.get(), kCouponIcon);
                setText(m_rewardMoneyValue, plus(coupon));
                show(m_rewardMoney, true);
                show(m_rewardMoneyValue, true);
                setText(m_lbbmSpireRankValue, std::to_string(spireRanking));
                show(m_lbbmSpireRankValue, true);
                show(m_lbbmSpireRank, true);
                setText(m_lbbmSpireText, uiText("Reward7") + std::to_string(spireRank) + uiText("Reward8"));
                show(m_lbbmSpireText, true);
                for (auto* label : {&m_rewardPvPScore, &m_rewardPvPGlory, &m_rewardPvPScoreTitleLBBM,
                                    &m_rewardPvPScoreNameLBBM})
                    show(*label, false);
            }
            setRewardViewPvP(m_scoreBefore, true);
        }
        // Outside the win branch on purpose: a scored loss gets its portrait or score bar here
        // too.
        showPortraitRule(spireFriendCard);
    } else if (win && !boss) {
        if (logic) {
            const std::map<int, int>& evaluations = logic->getSceneRecord().m_evaluate;
            auto evaluation = evaluations.find(evaluationMapId);
            // A map without a recorded rating leaves m_evaluation as it was.
            if (evaluation != evaluations.end()) m_evaluation = evaluation->second;
        }
        // The empty star sockets appear only with a rating other than 0, so an unrated win shows
        // no row of stars.
        for (engine::RefPtr<engine::Sprite>& socket : m_sprStarBack) show(socket, m_evaluation != 0);
        showBarRule();
    } else if (win) {
        showEventBoss(true);
    } else {
        showBarRule();
    }
    // Hides the tiles after the last queued item: with three items queued, index 3 and up. With as
    // many items as tiles, or more, the loop does nothing.
    for (size_t k = m_itemQueue.size(); k < kTiles; ++k) show(m_rewardItem[k], false);
}

void RewardView::showPortraitRule(int spireFriendCard) {
    // Below 1 there is no spire friend, so the portrait gives way to the level line and score bar.
    // With a friend it is the reverse, and both bars go.
    if (spireFriendCard < 1) {
        for (auto* node : {&m_sprPicBack, &m_sprPic, &m_sprPicFrame}) show(*node, false);
        show(m_expBar, false);
        show(m_rewardLevelBack, true);
        show(m_rewardLevelText, true);
        show(m_scoreBar, true);
        return;
    }
    // The portrait's file is the creature's "pic" with "tou.png" appended, so "a" becomes
    // "atou.png". A card without data keeps the picture already there.
    if (const TiXmlElement* creature = GameRes::resFindCreatureData(spireFriendCard))
        PopupSupport::showFrame(m_sprPic.get(), xml::textOr(creature, "pic") + "tou.png");
    for (auto* node : {&m_sprPicBack, &m_sprPic, &m_sprPicFrame}) show(*node, true);
    show(m_rewardLevelBack, false);
    show(m_rewardLevelText, false);
    show(m_expBar, false);
    show(m_scoreBar, false);
}

// Without an event boss the player's portrait and experience bar; with one
// the backup friend's portrait, the boss's HP left and the runestones.
void RewardView::showBarRule() {
    std::shared_ptr<ClientLogic> logic = DC();
    show(m_scoreBar, false);
    // Missing client logic is treated like a battle without an event boss.
    if (!logic || logic->getBossHpLeft() == ClientLogic::kBossHpUnset) {
        for (auto* node : {&m_sprPicBack, &m_sprPic, &m_sprPicFrame, &m_rewardLevelBack}) show(*node, true);
        show(m_expBar, true);
        show(m_rewardLevelText, true);
        return;
    }
    std::shared_ptr<Role> role = logic->getLocalRole();
    std::shared_ptr<Role> backup = role ? role->m_backupRole : nullptr;
    const long long after = logic->getBossHpLeft();
    // Computed in long long because of after's type. A total of 5000 with 3750 left is 1250
    // damage, and the whole-number division further down makes that 12 runestones.
    const long long damage = logic->getBossHpTotal() - after;
    if (backup) {
        setText(m_labSpireFriendName, backup->m_name);
        showClassPortrait(backup);
    }
    show(m_sprPic, backup != nullptr);
    // Measured against the fixed kBossHpScale, as is the text below, and not against
    // getBossHpTotal(), so the bar is comparable between battles.
    if (m_expBar) m_expBar->setPercentage(static_cast<float>(after) / kBossHpScale * 100);
    setText(m_rewardLevelText, std::to_string(after) + "/" + std::to_string(kBossHpScale));
    // HP left above the total would make the damage negative; the clamp then shows "+0".
    setText(m_lbmRunestone, plus(std::max(0LL, damage / kRunestoneDamage)));
    show(m_lbmRunestone, true);
    show(m_sprRunestone, true);
    for (auto* node : {&m_sprPicBack, &m_sprPicFrame, &m_rewardLevelBack}) show(*node, true);
    show(m_rewardLevelText, true);
    show(m_expBar, true);
}

// The event boss's captions: the backup friend, the friendship and the
// damage, then its bar. A win earns friendship with or without a friend.
void RewardView::showEventBoss(bool win) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    std::shared_ptr<Role> backup = role ? role->m_backupRole : nullptr;
    const long long damage =
        logic ? static_cast<long long>(logic->getBossHpTotal()) - logic->getBossHpLeft() : 0;
    // Without a friend a loss shows "+0" and hides the friend's caption. The name itself depends
    // on the friend alone, even on a win.
    const bool befriended = win || backup;
    setText(m_lbbmSpireFriend, uiText("Reward10"));
    show(m_lbbmSpireFriend, befriended);
    show(m_sprSpireFriendNameBack, befriended);
    show(m_labSpireFriendName, backup != nullptr);
    // The PvP labels are borrowed for the friendship and the damage, replacing the captions
    // onNodeLoaded gave them.
    setText(m_rewardPvPScore, uiText("Reward11"));
    setText(m_rewardPvPScoreValue, befriended ? kFriendship : kNoFriendship);
    setText(m_rewardPvPGlory, uiText("Reward12"));
    setText(m_rewardPvPGloryValue, std::to_string(damage));
    setText(m_rewardLevelLBBM, uiText("Reward13"));
    for (auto* label : {&m_rewardPvPScore, &m_rewardPvPScoreValue, &m_rewardPvPGlory, &m_rewardPvPGloryValue,
                        &m_rewardLevelLBBM})
        show(*label, true);
    show(m_rewardPvPScoreTitleLBBM, false);
    show(m_rewardPvPScoreNameLBBM, false);
    // Also writes the friend's name into the label made visible above, and turns the experience
    // bar into the boss's HP bar.
    showBarRule();
    if (win) return;
    // A lost boss battle pays neither experience nor gold, so the "+0" texts from setFailed are
    // hidden again.
    show(m_rewardExp, false);
    show(m_rewardExpValue, false);
    show(m_rewardMoney, false);
    show(m_rewardMoneyValue, false);
}

// m_party runs from 1 to 5 and selects kClassPortraits[0] to [4]. A null role counts as 0 and,
// like a value out of range, leaves the picture unchanged.
void RewardView::showClassPortrait(const std::shared_ptr<Role>& role) {
    const int party = role ? role->m_party : 0;
    if (party < 1 || party > kClasses) return;
    PopupSupport::showFrame(m_sprPic.get(), kClassPortraits[party - 1]);
}

void RewardView::showExpBar(int exp, int level) {
    if (!m_expBar) return;
    const int need = GameRes::resFindLevelUpExp(level);
    // A requirement below 1 shows a full bar and keeps the division away from zero. Otherwise 150
    // of 600 gives 25 percent.
    m_expBar->setPercentage(need < 1 ? 100 : static_cast<float>(exp) / need * 100);
}

// ---- Banner and loss panels ----

void RewardView::showWinOrFail(bool win) {
    if (m_rewardBack) {
        const std::string file =
            engine::FileUtils::getInstance()->fullPathForFilename(win ? kWinBackground : kLossBackground);
        // If the texture is not found, the layout's own background stays.
        if (engine::Texture2D* texture = findTexture2D(file)) m_rewardBack->setTexture(texture);
    }
    PopupSupport::showFrame(m_rewardTitle.get(), win ? kWinBanner : kLossBanner);
    for (auto* node : {&m_rewardExp, &m_rewardLevelBack, &m_rewardLevel, &m_rewardMoney}) show(*node, true);
    show(m_rewardLevelText, true);
    show(m_rewardLevelLBBM, true);
    // onNodeLoaded hid these values. A loss shows them right away, while a win leaves their
    // visibility alone here.
    if (!win) {
        show(m_rewardExpValue, true);
        show(m_rewardMoneyValue, true);
    }
    for (auto* label :
         {&m_rewardPvPScore, &m_rewardPvPGlory, &m_rewardPvPScoreTitleLBBM, &m_rewardPvPScoreNameLBBM})
        show(*label, false);
}

// Lays out a loss without rewards. The score alone decides between the PvP set of nodes and the
// normal one: whatever one branch shows, the other hides, so no call has to know what was visible
// before.
void RewardView::setFailed(bool win, int score) {
    showWinOrFail(win);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    const std::initializer_list<engine::RefPtr<engine::LabelBMFont>*> pvpLabels = {
        &m_rewardPvPScore,      &m_rewardPvPScoreValue,     &m_rewardPvPGlory,
        &m_rewardPvPGloryValue, &m_rewardPvPScoreTitleLBBM, &m_rewardPvPScoreNameLBBM};
    const bool pvp = score >= 0;
    show(m_rewardExp, !pvp);
    show(m_rewardMoney, !pvp);
    for (auto* label : {&m_rewardExpValue, &m_rewardMoneyValue, &m_rewardLevelLBBM}) show(*label, !pvp);
    for (auto* label : pvpLabels) show(*label, pvp);
    show(m_rewardPvPScoreMedalSPR, pvp);
    for (auto* node : {&m_sprPicBack, &m_sprPic, &m_sprPicFrame}) show(*node, !pvp);
    show(m_expBar, !pvp);
    show(m_scoreBar, pvp);
    if (pvp) {
        setText(m_rewardPvPScoreValue, "0");
        setText(m_rewardPvPGloryValue, "0");
        setRewardViewPvP(score, true);
    } else {
        setText(m_rewardExpValue, plus(0));
        setText(m_rewardMoneyValue, plus(0));
        // Nothing was gained, so the bar uses the role's current experience directly instead of
        // the m_aniExp and m_aniLevel pair that showExpBar is given for a reward.
        if (role && m_expBar) {
            const int need = role->getLvUpExp();
            m_expBar->setPercentage(need < 1 ? 100 : static_cast<float>(role->m_exp) / need * 100);
        }
        showClassPortrait(role);
        if (role) setText(m_rewardLevelLBBM, "Lv." + std::to_string(role->m_level));
    }
    // Has to follow the branches above, because it overwrites their labels, portrait and bar with
    // the event boss's.
    if (logic && logic->getBossHpLeft() != ClientLogic::kBossHpUnset) showEventBoss(false);
    for (engine::RefPtr<ItemSingle>& tile : m_rewardItem) show(tile, false);
}

// ---- The OK button and the review prompt ----

void RewardView::onGetReward(engine::Ref*) {
    // A popup or ExitScene may take the view out of its scene during this call; the extra
    // reference keeps the members used below valid.
    engine::RefPtr<RewardView> keep(this);
    // Blocks a second tap while the rewards are handed over. openVotePrompt and
    // leaveAfterFailedPurchase enable the button again.
    if (m_btnReward1 && m_btnReward1->isEnabled()) m_btnReward1->setEnabled(false);
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // The review prompt has been shown on an earlier press, so this one leaves without looking at
    // the queues.
    if (m_voteAsked) {
        ExitScene();
        return;
    }
    using Present = void (*)(engine::Node*, const std::shared_ptr<Reward>&, bool);
    // The row order is the order of presentation: items, cards, diamonds, then crystals, each
    // queue from oldest to newest.
    const std::pair<Queue*, Present> handOver[] = {
        {&m_itemQueue, &RewardItem::onSetRewardItem},
        {&m_cardQueue, &RewardItem::onSetRewardCard},
        {&m_diamondQueue, &RewardItem::onSetRewardDiamond},
        {&m_crystalQueue, &RewardItem::onSetRewardCrystal},
    };
    bool handed = false;
    for (const auto& [queue, present] : handOver) {
        while (!queue->empty()) {
            std::shared_ptr<Reward> reward = queue->front();
            // Removed before it is presented, so a popup that leads back into this view cannot
            // present the same reward twice.
            queue->pop_front();
            handed = true;
            present(this, reward, true);
            // A presentation with nothing to show closes at once and the
            // view leaves; what is left has no view to go to.
            if (!getParent()) return;
        }
    }
    // Having handed something over, or with a bag offer still pending, the view stays. Only a
    // press with nothing left to do goes on to the review prompt or the exit.
    if (handed || m_overflowCount != 0 || m_buyableCount != 0) return;
    if (checkEvaluationLastForVoteUrl()) return;
    ExitScene();
}

// True means the prompt has been opened and the caller must not leave. It takes a review link from
// the current server, a won battle, an m_evaluation of 0 and a prompt that was not opened before.
bool RewardView::checkEvaluationLastForVoteUrl() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<ServerInfo> server = logic ? logic->getCurrentServerInfo() : nullptr;
    if (!server || server->m_voteUrl.empty()) return false;
    if (m_evaluation != 0 || !logic->isWon()) return false;
    if (engine::UserDefault::getInstance()->getBoolForKey(kVotedKey, false)) return false;
    openVotePrompt();
    return true;
}

void RewardView::openVotePrompt() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<ServerInfo> server = logic ? logic->getCurrentServerInfo() : nullptr;
    MessageBox3::onSetMessage(uiText("RewardComment"), this, true,
                              engine::CallFunc::create(this, &RewardView::onComment),
                              server ? server->m_voteUrl : std::string(), false);
    // Makes the next OK leave. That press needs the button, which onGetReward has disabled, so it
    // is enabled again here.
    m_voteAsked = true;
    enable(m_btnReward1, true);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Stored when the prompt opens and not when it is accepted, so declining also prevents another
    // one. The flush writes it at once, in case the app ends soon after.
    settings->setBoolForKey(kVotedKey, true);
    settings->flush();
}

// The box opens the review link itself.
void RewardView::onComment() {}

// ---- Guide arrow and hints ----

void RewardView::setArrow(int x, int y) {
    // Keeps the number of arrows at one, however often the hint is evaluated.
    removeArrow();
    engine::SpriteFrame* frame = findFrame(kArrowFrame);
    engine::Sprite* arrow = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    arrow->setPosition(x + kArrowDx, y + kArrowDy);
    arrow->setRotation(kArrowTurn);
    engine::MoveBy* bob = engine::MoveBy::create(kArrowBobSeconds, engine::Point(-kArrowBob, kArrowBob));
    // The second move is the exact opposite of the first, so the arrow returns to its start and
    // does not drift as the pair repeats.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        bob, engine::MoveBy::create(kArrowBobSeconds, engine::Point(kArrowBob, -kArrowBob)))));
    addChild(arrow);
    m_arrow = arrow;
}

void RewardView::removeArrow() {
    if (!m_arrow) return;
    m_arrow->removeFromParentAndCleanup(true);
    m_arrow = nullptr;
}

void RewardView::createAttention(engine::Node* node, int kind) {
    if (!node) return;
    // At most one dot per kind exists; a repeated check replaces the old dot instead of stacking a
    // new one on it. The tag set below is what clearAttention and getAttention recognise it by.
    clearAttention(kind);
    engine::SpriteFrame* frame = findFrame(kDotFrame);
    engine::Sprite* dot = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    dot->setPosition(kDotX, kDotY);
    dot->setTag(kind);
    node->addChild(dot);
    m_attention.emplace_back(dot);
}

void RewardView::clearAttention(int kind) {
    auto removed =
        std::remove_if(m_attention.begin(), m_attention.end(), [kind](engine::RefPtr<engine::Sprite>& dot) {
            // Matching dots leave their node right in the predicate. The list still holds a
            // reference then, which the erase below gives up.
            if (dot->getTag() != kind) return false;
            dot->removeFromParentAndCleanup(true);
            return true;
        });
    m_attention.erase(removed, m_attention.end());
}

engine::Sprite* RewardView::getAttention(int kind) const {
    for (const engine::RefPtr<engine::Sprite>& dot : m_attention) {
        if (dot->getTag() == kind) return dot.get();
    }
    return nullptr;
}

// Run for a new reward and again in onEnter, so the dots follow changes made in an advice screen
// once the player comes back.
void RewardView::evaluateHints() {
    checkSkillAppear();
    checkTaskAppear();
}

// The dot appears as soon as there is a skill point to spend. The arrow is stricter and needs
// enough points to reach the next multiple of five levels.
void RewardView::checkSkillAppear() {
    if (!m_rewardToSkillView || !m_rewardToSkillView->isVisible()) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    const int points = role->m_skillPoint;
    if (points < 1) {
        clearAttention(kSkillDot);
        return;
    }
    createAttention(m_rewardToSkillView.get(), kSkillDot);
    if (role->m_party < 1 || role->m_party > kClasses) return;
    const int level = role->getAttributeLevel(role->m_party);
    // Player data can carry any level; a negative one has no hint.
    if (level < 0) return;
    // Points are converted at the current level's price, level / 10 + 1, and counted in steps of
    // five levels. Level 8 with 3 points reaches 11, step 2 against 1, and gets the arrow. Level
    // 12 with 4 points pays 2 a level and reaches 14, still step 2, so it gets none. The check
    // above also keeps the divisor positive, as -10 would make it 0. Beyond step 10, level 50, no
    // arrow is shown.
    const int reachable = (level + points / (level / 10 + 1)) / 5;
    if (reachable > level / 5 && reachable <= 10) {
        const engine::Point& at = m_rewardToSkillView->getPosition();
        setArrow(static_cast<int>(at.x), static_cast<int>(at.y));
    }
}

void RewardView::checkTaskAppear() {
    if (!m_rewardToTaskView || !m_rewardToTaskView->isVisible()) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (!role) return;
    // One finished task is enough for the dot, and the search stops there. The dot is cleared only
    // after the whole list had none; null entries are skipped.
    for (const std::shared_ptr<Task>& task : role->m_tasks) {
        if (task && task->isDone()) {
            createAttention(m_rewardToTaskView.get(), kTaskDot);
            return;
        }
    }
    clearAttention(kTaskDot);
}

// ---- Advice buttons ----

void RewardView::openAdvice(bool alreadyOpen, engine::Scene* (*scene)()) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    if (alreadyOpen) return;
    // The factory is called only here, so no screen is built when it is already open. Pushing
    // keeps this view's scene underneath for the return.
    engine::Director::getInstance()->pushScene(scene());
}

// This handler and the three after it differ in the screen they ask about and the factory they
// pass. Without client logic the screen counts as not open.
void RewardView::onFailToSkillView(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    openAdvice(logic && logic->isScreenOpen(ClientLogic::Screen::Skill), &SkillScene::scene);
}

void RewardView::onFailToEquipmentView(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    openAdvice(logic && logic->isScreenOpen(ClientLogic::Screen::Equipment), &EquipmentScene::scene);
}

void RewardView::onFailToTaskView(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    openAdvice(logic && logic->isScreenOpen(ClientLogic::Screen::Task), &TaskScene::scene);
}

void RewardView::onFailToCardMenuView(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    openAdvice(logic && logic->isScreenOpen(ClientLogic::Screen::CardMenu), &CardMenuScene::scene);
}

// ---- Bag overflow ----

void RewardView::showRewardRemainCheck(int count, int firstSlot) {
    engine::Audio::getInstance()->playEffect(kOverflowSound);
    long long price = 0;
    int buyable = 0;
    // The counter is long long so that adding the count to the first slot cannot overflow an int.
    for (long long slot = firstSlot;
         slot < static_cast<long long>(firstSlot) + count && slot <= kLastBuyableSlot; ++slot) {
        // The price of a slot rises by 2 every five slots: 20 to 24 cost 10 each, 25 to 29 cost
        // 12. Three slots from 23 cost 10 + 10 + 12 = 32, provided kLastBuyableSlot covers them.
        price += 2 * ((slot - 20) / 5 + 5);
        ++buyable;
    }
    const std::string text = uiText("RewardRemain1") + std::to_string(count) + uiText("RewardRemain2") +
                             std::to_string(price) + uiText("RewardRemain3") + std::to_string(buyable) +
                             uiText("RewardRemain4");
    MessageBox3::onSetMessage(text, this, true, engine::CallFunc::create(this, &RewardView::onMessageRemain),
                              "", false);
    // Any non-zero count keeps onGetReward from leaving while the offer is open. The buyable count
    // can be smaller than the overflow, because slots past the last buyable one are left out.
    m_overflowCount = count;
    m_buyableCount = buyable;
}

void RewardView::onMessageRemain() {
    // The request names the new total and not the increase: with 30 slots available and 4 to buy
    // it asks for 34.
    rewardBuySlot(ItemScene::getItemAvailableSlot() + m_buyableCount);
}

void RewardView::rewardBuySlot(int slots) {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, "ItemService.asmx", "buySlot")
        .field("uid", logic ? logic->getUserId() : std::string())
        .field("iSlotNumber", slots)
        .overlay(this)
        .send(this, &RewardView::rewardBuySlotResult);
}

// An answer that is no BuySlotResult with a result is a failed purchase:
// its overlay closes as failed, like a lost connection's.
void RewardView::rewardBuySlotResult(WebAnswer& answer) {
    // The view may have left its scene while the request was under way; the answer then changes
    // nothing, not even the player's balance.
    if (!getParent()) return;
    if (answer.failed()) {
        leaveAfterFailedPurchase();
        return;
    }
    const TiXmlElement* root = answer.result("BuySlotResult");
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    if (!result || !WebAnswer::hasText(result)) {
        answer.closeOverlay(false);
        leaveAfterFailedPurchase();
        return;
    }
    // 0 is a completed purchase and returns from within its case. 1 shows a message first; any
    // other number goes straight to the failure path below.
    switch (WebAnswer::number(result)) {
        case 0: {
            engine::Audio::getInstance()->playEffect(kBoughtSound);
            std::shared_ptr<ClientLogic> logic = DC();
            std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
            // A balance the answer does not contain keeps its present value instead of being
            // overwritten.
            auto given = [root](const char* name) {
                return WebAnswer::hasText(root->FirstChildElement(name));
            };
            if (role && given("gold")) role->m_money = WebAnswer::childInt(root, "gold");
            if (role && given("diamond")) role->m_diamond = WebAnswer::childInt(root, "diamond");
            if (given("slot")) ItemScene::setItemAvailableSlot(WebAnswer::childInt(root, "slot"));
            checkSwitchScene();
            return;
        }
        case 1:
            MessageBox2::onSetMessage(uiText("BuySlotError1"), this, true, "", nullptr);
            break;
        default:
            break;
    }
    leaveAfterFailedPurchase();
}

// Nothing was bought: the next OK leaves.
void RewardView::leaveAfterFailedPurchase() {
    // Both counts must be zero, since onGetReward stays as long as either is not, and the button
    // it disabled must work again for the player to get out.
    m_overflowCount = 0;
    m_buyableCount = 0;
    enable(m_btnReward1, true);
}

// ---- Screen lifecycle ----

void RewardView::onEnter() {
    Layer::onEnter();
    // checkSkillAppear can add an arrow but does not take one away, so an old one goes before the
    // hints are evaluated again.
    removeArrow();
    evaluateHints();
    scheduleUpdate();
}

void RewardView::onExit() {
    unscheduleUpdate();
    // With the HP left unset, the next result is not mistaken for an event boss battle. The total
    // is passed back unchanged.
    if (std::shared_ptr<ClientLogic> logic = DC())
        logic->setBossHp(logic->getBossHpTotal(), ClientLogic::kBossHpUnset);
    Layer::onExit();
    // When a newer view replaces this one, build() has already put it in the slot; the test keeps
    // this exit from clearing its successor.
    if (s_rewardView.get() == this) {
        // The caller may still hold this view only through the live slot.
        retain();
        // Together with the retain above this delays the release until the pool drains, so
        // emptying the slot cannot delete the view in the middle of its own onExit.
        autorelease();
        s_rewardView = nullptr;
    }
}

bool RewardView::onTouchBegan(engine::Touch* touch) {
    const engine::Point at = convertTouchToNodeSpace(touch);
    for (const engine::RefPtr<ItemSingle>& tile : m_rewardItem) {
        // The bounding box is in the coordinates of the tile's parent, so the test assumes tiles
        // that are direct children of this view. Id 0 marks a tile without an item, which has no
        // tips to show.
        if (!tile || !tile->getBoundingBox().containsPoint(at) || tile->getItemSingleId() == 0) continue;
        ItemTips* tips = ItemTips::Load();
        if (!tips) break;
        addChild(tips);
        tips->setItemTips(tile->getItemSingleId());
        const engine::Size& size = getContentSize();
        tips->setPosition(size.width / 2, size.height / 2);
        break;
    }
    // The touch is not claimed, even when tips were opened, so it remains available to others.
    return false;
}

// ---- Layout ----

bool RewardView::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    // The strings are the names the layout uses. Changing one on one side alone leaves that member
    // null, and the helpers that skip null would then hide the mismatch.
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardBack", m_rewardBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardTitle", m_rewardTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardExp", m_rewardExp);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardExpValue", m_rewardExpValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardMoney", m_rewardMoney);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardMoneyValue", m_rewardMoneyValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardLevelBack", m_rewardLevelBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardLevel", m_rewardLevel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardLevelText", m_rewardLevelText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardLevelLBBM", m_rewardLevelLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardFailLab", m_rewardFailLab);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardToSkillView", m_rewardToSkillView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardToEquipmentView", m_rewardToEquipmentView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardToTaskView", m_rewardToTaskView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardToCardMenuView", m_rewardToCardMenuView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPScore", m_rewardPvPScore);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPScoreValue", m_rewardPvPScoreValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPGlory", m_rewardPvPGlory);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPGloryValue", m_rewardPvPGloryValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPScoreTitleLBBM", m_rewardPvPScoreTitleLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPScoreMedalSPR", m_rewardPvPScoreMedalSPR);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "rewardPvPScoreNameLBBM", m_rewardPvPScoreNameLBBM);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicBack", m_sprPicBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPic", m_sprPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprPicFrame", m_sprPicFrame);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireFriend", m_lbbmSpireFriend);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labSpireFriendName", m_labSpireFriendName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSpireFriendNameBack", m_sprSpireFriendNameBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireRank", m_lbbmSpireRank);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireRankValue", m_lbbmSpireRankValue);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmSpireText", m_lbbmSpireText);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprRunestone", m_sprRunestone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmRunestone", m_lbmRunestone);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnReward1", m_btnReward1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnReward1", m_labBMBtnReward1);
    char name[32];
    for (size_t k = 0; k < kStars; ++k) {
        // The layout counts from 1 and the arrays from 0, so "sprRewardEvaluation1" lands in index
        // 0. That prefix, the longest used, has 19 characters and leaves room in the buffer for
        // the number.
        std::snprintf(name, sizeof name, "sprRewardEvaluation%zu", k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name, m_sprRewardEvaluation[k]);
        std::snprintf(name, sizeof name, "sprStarBack%zu", k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name, m_sprStarBack[k]);
    }
    for (size_t k = 0; k < kTiles; ++k) {
        std::snprintf(name, sizeof name, "rewardItem%zu", k + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name, m_rewardItem[k]);
    }
    return false;
}

engine::Selector<engine::Ref*> RewardView::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    // The lower-case r in "onGetreward" is the spelling compared with the layout's, and it differs
    // from the method's name. An unknown name returns an empty selector.
    if (selectorName == "onGetreward") return engine::selector(this, &RewardView::onGetReward);
    if (selectorName == "onFailToSkillView") return engine::selector(this, &RewardView::onFailToSkillView);
    if (selectorName == "onFailToEquipmentView")
        return engine::selector(this, &RewardView::onFailToEquipmentView);
    if (selectorName == "onFailToTaskView") return engine::selector(this, &RewardView::onFailToTaskView);
    if (selectorName == "onFailToCardMenuView")
        return engine::selector(this, &RewardView::onFailToCardMenuView);
    return {};
}

// Runs while Load() reads the layout, before a reward arrives, so it can set default captions,
// hide what depends on the outcome and clear the queues without losing anything.
void RewardView::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setText(m_rewardFailLab, uiText("Reward1"));
    setText(m_rewardPvPGlory, uiText("Reward2"));
    setText(m_labBMBtnReward1, uiText("Reward3"));
    setText(m_rewardPvPScore, uiText("Reward4"));
    setText(m_rewardPvPScoreTitleLBBM, uiText("Reward5"));
    setText(m_lbbmSpireRank, uiText("Reward6"));
    setText(m_lbbmSpireFriend, uiText("Reward9"));
    setText(m_rewardLevelText, "");
    for (size_t k = 0; k < kStars; ++k) {
        show(m_sprRewardEvaluation[k], false);
        show(m_sprStarBack[k], false);
    }
    // The bars are made in code and do not come from the layout, so both are null until this
    // point. Both sit on the same node, and the layout rules above choose which one is visible.
    m_expBar = makeBar(kExpBarFrame);
    m_scoreBar = makeBar(kScoreBarFrame);
    if (m_rewardLevel) {
        m_rewardLevel->addChild(m_expBar.get());
        m_rewardLevel->addChild(m_scoreBar.get());
    }
    m_itemQueue.clear();
    m_cardQueue.clear();
    m_diamondQueue.clear();
    m_crystalQueue.clear();
    for (auto* label :
         {&m_rewardExpValue, &m_rewardMoneyValue, &m_rewardPvPScoreValue, &m_rewardPvPGloryValue})
        show(*label, false);
    show(m_rewardPvPScoreMedalSPR, false);
}
