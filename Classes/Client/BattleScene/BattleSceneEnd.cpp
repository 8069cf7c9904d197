// The battle's end on the battle screen: the delayed end, the outcome
// reports to the web services by kind of battle, the result view (which
// chooses the screen after it), surrender, and the ways out of the scripted
// first battle.
#include <tinyxml.h>

#include <algorithm>
#include <climits>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/BattleSceneSupport.h"
#include "Client/BattleScene/BattleSound.h"
#include "Client/BattleScene/WidgetClient.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/GameApp.h"
#include "Client/GameScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/CardData.h"
#include "Model/Equipment.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "platform/actions/CallFunc.h"
#include "platform/director/Director.h"

using namespace engine;

namespace {
constexpr int kEventBoss = Battle::s_sceneBossId;
constexpr const char* kWinSound = "soundeff/soundeff_0006.mp3";
constexpr const char* kLossSound = "soundeff/soundeff_0007.mp3";
constexpr const char* kLevelUpSound = "soundeff/soundeff_0005.mp3";
// The two kinds of retry event: 1 asks for the reward again, 2 sends the leave request again.
// onUpdateReBattleFin tells them apart.
constexpr int kRetryReward = 1;
constexpr int kRetryLeave = 2;
constexpr int kDemoEndStep = 20;
constexpr int kDemoLastStep = 8;
// Cards of the spire team up to this many slots past the bag's extension
// are the player's own.
constexpr int kBagBase = 50;

bool hasChildText(const TiXmlElement* parent, const char* name) {
    return parent && WebAnswer::hasText(parent->FirstChildElement(name));
}

void replaceWith(Scene* scene) {
    Director::getInstance()->replaceScene(scene);
}
}  // namespace

// ---- The delayed end ----

void BattleScene::runBattleEndWithDelay(int winner) {
    // Zero stands for no pending end, so a winner must have a nonzero id. A second call before the
    // delay runs out replaces the winner.
    m_pendingWinner = winner;
    scheduleOnce(&BattleScene::runBattleEndWithDelayEx, kBattleEndDelay);
}

void BattleScene::runBattleEndWithDelayEx(float) {
    unschedule(&BattleScene::runBattleEndWithDelayEx);
    if (m_pendingWinner == 0) return;
    int winner = m_pendingWinner;
    // Cleared before the end runs, so another firing of the timer finds zero and cannot end the
    // battle twice.
    m_pendingWinner = 0;
    runBattleEnd(winner);
}

void BattleScene::runBattleEnd(int winner) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // A friend's backup fights for the player: its win is the player's.
    std::shared_ptr<Role> fighter = logic->getLocalRole();
    const bool won = fighter && winner == fighter->m_objectId;
    // The fighter is read and compared before this line, while a backup standing in for the player
    // is still the local role.
    logic->setOverrideRole(nullptr);
    // Two players on one device get no rewards, reports or result view; the screen just changes.
    if (logic->isHotSeat()) {
        replaceWith(GameScene::scene());
        return;
    }
    for (RefPtr<Sprite>& hint : m_tutorialHints) {
        if (!hint || !hint->isVisible()) continue;
        hint->setVisible(false);
        hint->setScale(1.0f);
        hint->stopAllActions();
    }
    std::shared_ptr<Battle> fight = battle();
    if (!fight) return;
    // Kept in the logic because onBattleEndPvPLeave reports this mode without access to the
    // battle.
    logic->setLastBattleMode(fight->m_mode);
    if (fight->m_npcRoleId == kEventBoss) {
        for (const std::shared_ptr<Role>& master :
             {fight->m_team1->getRoleByIndex(0), fight->m_team2->getRoleByIndex(0)}) {
            // The boss may stand on either team, so both first heroes are tested. Its full and
            // remaining HP go to the logic, where updateBossHP takes the difference.
            if (master && master->m_creatureId == kEventBoss)
                logic->setBossHp(master->m_baseHp, master->m_hp);
        }
    }
    // The handler is installed once per screen; without the flag, each further end would add
    // another and one retry would be answered several times.
    if (!m_rebattleInstalled) {
        logic->installLocalEventHandle(EventCallback(this, &BattleScene::onUpdateReBattleFin));
        m_rebattleInstalled = true;
    }
    RewardView::clearRewardView();
    playBattleEffect(won ? kWinSound : kLossSound);
    // Must come before the reports below, since spireFinish and onBattleEndPvPLeave read the
    // outcome from the logic.
    logic->setWon(won);

    std::shared_ptr<Role> own = logic->getOwnRole();
    // A mode 0 battle run in process is settled with the reward request or the failure view.
    // Everything else is reported through leavePvP, preceded by finishSpire when a spire run is
    // marked.
    if (logic->isInProcess() && fight->m_mode == 0) {
        if (won) {
            logic->getReward();
        } else {
            RewardView::onSetFailed(this, false, -1);
        }
        // Runs after a win and after a loss, because damage to the boss counts even if it
        // survives.
        updateBossHP(*fight);
    } else {
        if (own && own->m_spireMarker >= 0) spireFinish();
        onBattleEndPvPLeave();
    }
    // m_battle is a plain pointer, so it is cleared before the battle can go away. The compete
    // flag is dropped only now because the leave request above still reads it.
    if (own) own->m_battle = nullptr;
    logic->setCompete(false);
}

void BattleScene::onUpdateReBattleFin(EV_UpdateReBattleFin* ev) {
    // Both branches repeat the original request from the start, so a retry may itself be retried.
    std::shared_ptr<ClientLogic> logic = DC();
    if (ev->kind == kRetryReward && logic) logic->getReward();
    if (ev->kind == kRetryLeave) onBattleEndPvPLeave();
}

// ---- The event boss ----

void BattleScene::updateBossHP(Battle& fight) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || fight.m_npcRoleId != kEventBoss) return;
    // The subtraction is done in 64 bits so it cannot overflow. A boss with 1000 HP and 400 left
    // gives 600; no damage, or a boss that gained HP, sends nothing.
    long long damage = static_cast<long long>(logic->getBossHpTotal()) - logic->getBossHpLeft();
    if (damage <= 0) return;
    std::shared_ptr<Role> local = logic->getLocalRole();
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "updateBossHP")
        .field("uid", logic->getUserId())
        .field("bossid", kEventBoss)
        .field("damage", static_cast<int>(std::min<long long>(damage, INT_MAX)))
        .field("backupUid", local ? local->m_friendUid : std::string())
        .overlayOnRunningScene()
        .send(this, &BattleScene::updateBossHPResult);
}

void BattleScene::updateBossHPResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (answer.failed() || !logic) return;
    std::shared_ptr<Role> local = logic->getLocalRole();
    // The points are replaced, not added to, and an empty or negative answer leaves the old value.
    if (local && answer.hasRootText() && answer.rootInt() >= 0) local->m_eventPoints = answer.rootInt();
    // The backup friend is spent only once the server has answered. After a failed request these
    // fields and the boss HP stay, so the report can still be built.
    if (local) {
        local->m_backupRole = nullptr;
        local->m_friendhood = 0;
        local->m_friendUid.clear();
    }
    // Both values become equal, so another updateBossHP would find a difference of 0 and send
    // nothing.
    logic->setBossHp(ClientLogic::kBossHpUnset, ClientLogic::kBossHpUnset);
}

// ---- The spire ----

void BattleScene::spireFinish() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, "CardService.asmx", "finishSpire")
        .field("uid", logic->getUserId())
        .field("iswin", logic->isWon() ? 1 : 0)
        .overlayOnRunningScene()
        .send(this, &BattleScene::spireFinishResult);
}

// Only the values the answer carries change what the screen shows.
void BattleScene::spireFinishResult(WebAnswer& answer) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (answer.failed() || !logic) return;
    std::shared_ptr<Role> local = logic->getLocalRole();
    TiXmlElement* root = answer.root();
    // The element is looked for before its value is read, so an answer without a result is not
    // taken for a success.
    if (local && root && root->FirstChildElement("result") && WebAnswer::childInt(root, "result") == 0) {
        if (hasChildText(root, "coupon")) {
            int coupon = WebAnswer::childInt(root, "coupon");
            // The gain is the server's new total minus the old one, so it must be worked out
            // before the total is overwritten: 120 after 100 gives 20.
            m_spireCouponGain = coupon - local->m_coupon;
            local->m_coupon = coupon;
        }
        if (hasChildText(root, "spireRank")) m_spireRank = WebAnswer::childInt(root, "spireRank");
        if (hasChildText(root, "spireRanking")) m_spireRanking = WebAnswer::childInt(root, "spireRanking");
        TiXmlDocument friendCard;
        // QueryIntAttribute leaves the member unchanged when the attribute is missing or is not a
        // number.
        if (TiXmlElement* card = WebAnswer::nested(root, "spireFriendCard", friendCard))
            card->QueryIntAttribute("cardIndex", &m_spireFriendCard);
        showSpireStamina(logic->isWon());
        logic->setSpireUpdated(true);
    }
    if (local) {
        // Comes after showSpireStamina, which still walks these cards. The marker of -1 ends the
        // run, so the next battle's end does not report it again. This happens even when the
        // result was not 0, but not when the request failed.
        local->m_spireCards.clear();
        local->m_spireMarker = -1;
    }
}

// The player's own spire cards tire: 1 after a win, 2 after a loss.
void BattleScene::showSpireStamina(bool won) {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> local = widget_client::localRole();
    if (!local) return;
    const int loss = won ? 1 : 2;
    for (auto& [spireSlot, card] : local->m_spireCards) {
        // With an extension of 10, slots up to 60 count. Stamina stops at zero: a card with 1 left
        // goes to 0 after a loss, not to -1.
        if (card && card->m_slot <= logic->getBagExtend() + kBagBase)
            card->m_stamina = std::max(0, card->m_stamina - loss);
    }
}

// ---- Leaving a battle that is not against the computer ----

void BattleScene::onBattleEndPvPLeave() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (std::shared_ptr<Role> own = logic->getOwnRole()) own->m_livePvP = false;
    logic->setInProcess(true);
    std::string sn;
    // The call also fills sn, so it has to run before the request takes both values.
    std::string key = logic->stringGetBattleMd5(sn);
    auto retry = EV_UpdateReBattleFin::create();
    // The overlay receives this event for a retry; onUpdateReBattleFin answers it by calling this
    // method again, which builds a new request.
    retry->kind = kRetryLeave;
    WebRequest(WebRequest::Host::Game, "velmora.asmx", "leavePvP")
        .field("uid", logic->getUserId())
        .field("isWinner", logic->isWon() ? 1 : 0)
        .field("battleMod", logic->getLastBattleMode())
        .field("key", key)
        .field("sn", sn)
        .field("isCompete", logic->isCompete() ? 1 : 0)
        .overlayOnRunningScene(retry)
        .send(this, &BattleScene::onBattleEndPvPLeaveResult);
}

void BattleScene::onBattleEndPvPLeaveResult(WebAnswer& answer) {
    // Done before the checks, so the app goes back to the local network even when the request has
    // failed.
    if (GameApp* app = GameApp::App()) app->useLocalNetWork();
    std::shared_ptr<ClientLogic> logic = DC();
    if (answer.failed() || !logic) return;
    TiXmlElement* result = answer.result("LeavePvPResult");
    // An answer without a result of 0 credits nothing and returns to the main screen with no
    // result view.
    if (!result || !result->FirstChildElement("result") || WebAnswer::childInt(result, "result") != 0) {
        replaceWith(MainScene::scene());
        logic->setInProcess(true);
        return;
    }
    const int glory = WebAnswer::childInt(result, "glory");
    const int score = WebAnswer::childInt(result, "score");
    const int scoreAdd = WebAnswer::childInt(result, "scoreAdd");
    const int exp = WebAnswer::childInt(result, "lootUserExp");
    std::shared_ptr<Role> own = logic->getOwnRole();
    // Glory counts twice: for the hero's leadership and towards unlocking gems in each piece of
    // equipment worn.
    if (glory != 0) {
        logic->calcLeadership(glory);
        if (own) {
            for (auto& [part, piece] : own->m_equipment) {
                if (piece) piece->calcGemsUnlock(glory);
            }
        }
    }
    if (own) {
        // Tested before addExp changes the total, and in 64 bits so a large gain cannot wrap. With
        // 90 held and 100 needed, a gain of 20 plays the sound while a gain of 10 does not.
        if (static_cast<long long>(own->m_exp) + exp > own->getLvUpExp()) playBattleEffect(kLevelUpSound);
        own->addExp(exp);
    }
    logic->setExpGained(exp > 0);
    const bool won = logic->isWon();
    // A loser has already been credited with glory and experience above; only the reward views are
    // kept for a win.
    if (!won) {
        RewardView::onSetFailed(this, false, score);
        return;
    }
    showLeaveRewards(result, won, score, glory, scoreAdd);
}

void BattleScene::showLeaveRewards(TiXmlElement* result, bool won, int score, int glory, int scoreAdd) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Two rewards carrying nothing but a type bring the battle's figures, type 2 before type 1.
    // Only these receive the spire values; the listed rewards below pass -1 in their place.
    for (int type : {2, 1}) {
        auto reward = std::make_shared<Reward>();
        reward->m_type = type;
        RewardView::onSetReward(reward, this, won, score, glory, -1, -1, scoreAdd, m_spireCouponGain,
                                m_spireRank, m_spireRanking, m_spireFriendCard);
    }
    auto showAll = [&](const TiXmlElement* list) {
        if (!list) return;
        for (const TiXmlElement* entry = list->FirstChildElement("Reward"); entry;
             entry = entry->NextSiblingElement("Reward")) {
            auto reward = std::make_shared<Reward>();
            reward->fromXml(entry);
            // Each reward is applied to the player's data before it is shown. A missing list is
            // skipped by the check above, so either source may be absent.
            if (logic) logic->getRewardUpdate(reward);
            RewardView::onSetReward(reward, this, won, score, glory, -1, -1, scoreAdd, -1, -1, -1, -1);
        }
    };
    showAll(result->FirstChildElement("lootRewards"));
    const TiXmlElement* activity = result->FirstChildElement("activity");
    if (activity && WebAnswer::childInt(activity, "hasResult") > 0) {
        showAll(activity->FirstChildElement("rewards"));
        if (logic && logic->getActivityManager())
            logic->getActivityManager()->loadActivitys(WebAnswer::childText(activity, "activityData"));
    }
}

// ---- Surrender ----

void BattleScene::surrender() {
    // Nothing happens until the player confirms. The callback then only asks the server to end the
    // battle; no result is worked out here.
    MessageBox3::onSetMessage(GameRes::resGetUIMessage("BattleSurrender", true), this, true,
                              CallFunc::create(this, &BattleScene::onSurrenderCallBack), "", false);
}

void BattleScene::onSurrenderCallBack() {
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->sentToServer(EV_RequestBattleEnd::create());
}

// ---- The scripted first battle ----

void BattleScene::onResume(Ref*) {
    // The step is read before the tutorial moves on, so the test at the end refers to the page
    // just closed. From step 20 on the scripted battle is over and the button does nothing.
    int step = Tutorial::getTutorialStep();
    if (step >= kDemoEndStep) return;
    Tutorial::staticSetTutorialStepNextPage();
    if (m_btnResume) {
        m_btnResume->setVisible(false);
        m_btnResume->setEnabled(false);
    }
    Director::getInstance()->resume();
    if (step == kDemoLastStep) onSkip(nullptr);
}

void BattleScene::onSkip(Ref*) {
    Tutorial::staticSetTutorialStepNextPage();
    if (m_btnResume) {
        m_btnResume->setVisible(false);
        m_btnResume->setEnabled(false);
    }
    // Resumed before the scene changes, so the next screen does not begin with a paused director.
    Director::getInstance()->resume();
    // Jumping to the end step also makes onResume return early if it is called again.
    Tutorial::setTutorialStep(kDemoEndStep, true);
    replaceWith(CreateRoleScene::scene());
    std::shared_ptr<Role> local = widget_client::localRole();
    // The role outlives this screen, so its plain pointer to the battle is cleared on the way out.
    if (local) local->m_battle = nullptr;
}
