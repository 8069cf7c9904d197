// The client logic's battle glue: campaign battle starts, the opening
// battle, the entry into every battle behind the loading screen, and the
// report of a won campaign battle with its rewards.
#include <tinyxml.h>

#include "Battle/Actions/EffectDisplayAction.h"
#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Battle/Skill.h"
#include "Battle/Team.h"
#include "Client/BattleScene/BattleScene.h"
#include "Client/BattleScene/LoadingScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/ScreenScene.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/TextureCache.h"

namespace {

// The same service takes the energy request and the win report below.
constexpr const char* kGameService = "velmora.asmx";
constexpr int kOpeningHeroId = 11;
constexpr int kOpeningOpponentId = 12;
// One number serves three times in runOpeningBattle: as the hero's level, the opponent's level and
// the opponent's power.
constexpr int kOpeningLevel = 50;
constexpr int kComputerMode = 0;
constexpr int kBattleStep = 1;
// Result codes of startBattleEnegy. Other values count as an error, and so does the -1 that stands
// in for a missing result element.
constexpr int kEnergySpent = 1;
constexpr int kEnergyShort = 2;
constexpr float kBattleFadeSeconds = 0.2f;
constexpr int kRetryReward = 1;
constexpr int kGoldReward = 2;

// Every battle's own pictures, before those of its heroes.
constexpr const char* kBattlePictures[] = {"effect/super.png", "effect/daoguang.png",
                                           "effect/MagicEng/MagicEng.png", "effect/beAttackB.png",
                                           "effect/battleLight.png"};

// The class effect a hero without a summon level shows; class 4 has none.
int classEffect(int cls) {
    // The 0 for other classes is looked up by preLoadEffect like any id and is skipped if the
    // animation table has no such row.
    switch (cls) {
        case 1:
            return 12048;
        case 2:
            return 12051;
        case 3:
            return 12057;
        case 5:
            return 12076;
        default:
            return 0;
    }
}

// The master of a side; null when the battle lacks the team or its roles.
std::shared_ptr<Role> masterOf(const Battle& battle, int side) {
    std::shared_ptr<Team> team = battle.getTeam(side);
    // The master is the first role in the list. The empty test has to come first, because front()
    // on an empty list is undefined.
    return team && !team->m_roles.empty() ? team->m_roles.front() : nullptr;
}

// A campaign level id raises the highest finished level of its own
// difficulty only.
bool raises(int levelId, int base, int finished) {
    // With base 10000 the accepted ids run from 10000 to 19999. For 10007 the offset is 7, so it
    // raises a record of 10006 but not one of 10007: an equal level is no progress.
    int offset = levelId - base;
    return offset >= 0 && offset <= 9999 && levelId > finished;
}

}  // namespace

// The energy is settled with the server first. The battle starts from the answer handler, so a
// refused or failed request starts nothing.
void ClientLogic::startBattleEnegy() {
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "startBattleEnegy")
                    .field("uid", m_userId)
                    .overlayOnRunningScene(),
                &ClientLogic::startBattleEnegyResult);
}

void ClientLogic::startBattleEnegyResult(WebAnswer& answer) {
    if (answer.failed()) return;
    answer.closeOverlay(true);
    const TiXmlElement* root = answer.root();
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    const TiXmlElement* energy = root ? root->FirstChildElement("enegy") : nullptr;
    int code = result ? WebAnswer::number(result) : -1;
    if (code != kEnergySpent && code != kEnergyShort) {
        WebAnswer::showMessage("TaskDoneError-1");
        return;
    }
    // The amount is taken from the answer under both codes, not subtracted here, so a refusal also
    // brings the local figure up to date.
    std::shared_ptr<Role> local = getLocalRole();
    if (local && energy) local->m_enegy = WebAnswer::number(energy);
    if (code == kEnergySpent) {
        schBattleBegin(0, 0);
    } else {
        WebAnswer::showMessage("EnegyNotEnough");
    }
}

// Sends role choice, battle creation and start as three messages in that order, for campaign and
// opening battles alike. m_ownRole must be set before the call, since the first message carries
// it.
void ClientLogic::startComputerBattle(const ComputerBattle& battle) {
    auto select = REQ_SelectRole::create();
    select->role = m_ownRole;
    sentToServer(select);
    auto create = REQ_CreateBattle::create();
    create->npcRoleId = battle.npcRoleId;
    create->mode = kComputerMode;
    create->npcLevel = battle.npcLevel;
    create->npcPower = battle.npcPower;
    create->npcHp = battle.npcHp;
    sentToServer(create);
    auto start = REQ_StartBattle::create();
    start->stageId = battle.stageId;
    sentToServer(start);
}

// The float is ignored. The opponent comes from the scene record's current step event, which must
// still be filled in: ongetRewardRolesult empties it once a won battle step is settled.
void ClientLogic::schBattleBegin(float, int hpOverride) {
    const StepEvent& step = m_sceneRecord.m_stepEvent;
    startComputerBattle({step.m_id, step.m_level, step.m_power, hpOverride, getMapId()});
}

void ClientLogic::runOpeningBattle() {
    auto hero = std::make_shared<Role>();
    hero->import(GameRes::resFindRoleData(kOpeningHeroId));
    hero->m_level = kOpeningLevel;
    // This gives 51. A summon level other than 0 is also what makes preLoadRole leave out the
    // class effect.
    hero->m_summonLevel = kOpeningLevel + 1;
    hero->recover(-1);
    // Must come before startComputerBattle, which sends m_ownRole as the chosen role.
    m_ownRole = hero;
    startComputerBattle({kOpeningOpponentId, kOpeningLevel, kOpeningLevel, 0, 0});
    // Stays set until BattleFinishPreLoad has switched the hero's auto-play for this one battle.
    m_openingBattleRunning = true;
    m_openingBattlePending = false;
}

void ClientLogic::handelBattleBegin(NTF_BattleBegin* event) {
    if (!event->battle) {
        engine::log("NTF_BattleBegin dropped: it carries no battle");
        return;
    }
    m_battle = event->battle;
    m_battle->rebindBattle();
    // The battle screen does not exist yet, so the board is kept here until BattleFinishPreLoad
    // hands it over.
    m_battleStartBoard = event->board;
    Transferring::onTransferringClosed(true);
    BattlePreLoad();
}

// Shows the loading screen, collects the picture names, then queues one asynchronous load for
// each. The loads report to the loading screen, and BattleFinishPreLoad counts the reports down
// and opens the battle.
void ClientLogic::BattlePreLoad() {
    LoadingScene* loading = LoadingScene::layer();
    if (!loading) return;
    engine::Scene* scene = screenScene(loading);
    engine::Director::getInstance()->replaceScene(scene);
    // Remembering this screen lets isCurrentPreload tell its reports from those of another loading
    // screen.
    m_preloadScreen.reset(loading);

    // The flag is raised just before the call because clearUnuseRes clears the cache only when it
    // is set. This has to happen before new pictures are queued, or they would be cleared as well.
    m_battleTexturesLoaded = true;
    clearUnuseRes();

    m_preloadList.clear();
    // While the list is being built the count is 0, so a stray report is ignored by
    // BattleFinishPreLoad instead of counting against the new list.
    m_preloadRemaining = 0;
    // The running scene is still the outgoing one until the next frame: the
    // overlay goes on the loading scene itself.
    m_preloadTicket = Transferring::onTransferring(scene, true, nullptr);
    // These five fixed pictures keep the list from being empty. With no picture there would be no
    // report, and the battle would never open.
    m_preloadList.assign(std::begin(kBattlePictures), std::end(kBattlePictures));
    for (int side : {1, 2}) {
        if (std::shared_ptr<Role> master = m_battle ? masterOf(*m_battle, side) : nullptr)
            preLoadRole(master);
    }

    // Taken before the first load is queued, so even a report that came at once would find the
    // full count. Duplicates are counted and queued alike: two heroes with a summon level and no
    // skills give 5 + 3 + 3 = 11, even if they share pictures.
    m_preloadRemaining = static_cast<int>(m_preloadList.size());
    loading->setTotalNumber(m_preloadRemaining);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    for (const std::string& file : m_preloadList) {
        std::string path = files->fullPathForFilename(file);
        textures->addImageAsync(path, engine::selector(loading, &LoadingScene::preLoadEnd));
        g_Texture2DCache.addTexture(path);
    }
}

void ClientLogic::preLoadRole(const std::shared_ptr<Role>& role) {
    addPreload(role->m_pic + "_skill.png");
    addPreload(role->m_pic + "_t.png");
    // A hero of class 2 with summon level 0 adds effect 12051.
    if (role->m_summonLevel == 0) preLoadEffect(classEffect(role->m_type));
    preLoadCreature(role);
}

void ClientLogic::preLoadCreature(const std::shared_ptr<Creature>& creature) {
    addPreload(creature->m_pic + ".png");
    for (const auto& [slot, skill] : creature->m_skills) {
        if (!skill) continue;
        preLoadEffect(skill->m_beginAnimation);
        preLoadEffect(skill->m_fireAnimation);
        preLoadEffect(skill->m_hitAnimation);
        for (const auto& action : skill->m_actions) {
            // The name picks out the two actions that add effects, and the cast below then
            // confirms the type. An action that passes the name test but not the cast is skipped.
            if (!action || (action->getName() != "AddEffect" && action->getName() != "AddTeamEffect"))
                continue;
            const auto* adds = dynamic_cast<const EffectDisplayAction*>(action.get());
            const TiXmlElement* effect = adds ? GameRes::resFindEffectData(adds->m_effectId) : nullptr;
            if (!effect) continue;
            // A missing attribute becomes 0, which goes through the same table lookup as a real
            // id.
            preLoadEffect(xml::intOr(effect, "m_addAnimation", 0));
            preLoadEffect(xml::intOr(effect, "m_triggerAnimation", 0));
        }
    }
}

void ClientLogic::preLoadEffect(int animationId) {
    // find is used because operator[] would insert an empty row for each unknown id.
    auto row = GameRes::s_animationsRes.find(animationId);
    if (row == GameRes::s_animationsRes.end() || !row->second) return;
    const char* type = row->second->Attribute("animationType");
    const char* name = row->second->Attribute("name");
    // Both attributes may be absent, and building a std::string from null is undefined, so type is
    // tested before the comparison. A plist row named "fire" would add "effect/fire.png".
    if (!type || std::string(type) != "plist" || !name) return;
    addPreload(std::string("effect/") + name + ".png");
}

void ClientLogic::addPreload(const std::string& file) {
    // Pictures are named by the battle, which a duel's host sends.
    if (!CTexture2DCache::isSafeName(file)) {
        // A refused name never enters the list, and the count is taken from the list, so the
        // loading screen does not wait for it.
        engine::log("preload of %s refused", file.c_str());
        return;
    }
    m_preloadList.push_back(file);
}

bool ClientLogic::isCurrentPreload(const LoadingScene* screen) const {
    // The null test matters after the preload has ended: m_preloadScreen is then empty, and a null
    // screen would otherwise compare equal.
    return screen && m_preloadScreen.get() == screen;
}

void ClientLogic::BattleFinishPreLoad() {
    // Reports past the last one (a battle screen's own count) build nothing.
    if (m_preloadRemaining <= 0) return;
    // With 11 pictures the first ten reports stop here and the eleventh goes on.
    if (--m_preloadRemaining > 0) return;
    m_preloadScreen.reset();
    // The ticket names the overlay that BattlePreLoad opened, and it is dropped afterwards because
    // it has served its purpose.
    Transferring::onTransferringClosed(true, m_preloadTicket);
    m_preloadTicket = Transferring::kNoTicket;

    BattleScene* screen = BattleScene::Load();
    if (!screen) return;
    engine::Scene* scene = screenScene(screen);
    // The screen gets its board before it is put on show, and the server is told that the battle
    // was entered after that.
    screen->OnEventS2CInit(m_battleStartBoard);
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(kBattleFadeSeconds, scene));
    sentToServer(REQ_EnterBattleOk::create());

    if (!m_openingBattleRunning) return;
    std::shared_ptr<Role> local = getLocalRole();
    if (local) {
        // The value is flipped, not set, and the server is told about the same role by its object
        // id.
        local->m_autoPlay = !local->m_autoPlay;
        auto control = REQ_BackControl::create();
        control->roleId = local->m_objectId;
        sentToServer(control);
    }
    // Cleared even when no local role was found, so that a later battle does not inherit the
    // switch.
    m_openingBattleRunning = false;
}

int ClientLogic::evaluationOf(const std::shared_ptr<Creature>& hero) {
    // Keeps the division below from having a zero divisor. A missing hero earns the lowest grade.
    if (!hero || hero->getMaxHp() <= 0) return 1;
    float ratio = static_cast<float>(hero->getHp()) / static_cast<float>(hero->getMaxHp());
    // The limits belong to the higher grade: 250 of 1000 hit points gives 2, 499 still gives 2,
    // and 500 gives 3.
    if (ratio < 0.25f) return 1;
    if (ratio < 0.5f) return 2;
    return 3;
}

void ClientLogic::getReward() {
    std::shared_ptr<Role> local = getLocalRole();
    // The hit points are read from the battle's own role with the player's object id. If there is
    // none, evaluationOf gets null and reports 1.
    std::shared_ptr<Role> hero = m_battle && local ? m_battle->findRole(local->m_objectId) : nullptr;
    std::string sn;
    // This call also fills sn, so it must run before the request is put together: the key is a
    // hash over that very number.
    std::string key = stringGetBattleMd5(sn);
    auto retry = EV_UpdateReBattleFin::create();
    retry->kind = kRetryReward;
    sendRequest(WebRequest(WebRequest::Host::Game, kGameService, "winBattle")
                    .field("uid", m_userId)
                    .field("key", key)
                    .field("sn", sn)
                    .field("evaluation", evaluationOf(hero))
                    .overlayOnRunningScene(retry),
                &ClientLogic::ongetRewardRolesult);
    if (m_activityManager) m_activityManager->winBattle(m_lastEventMap);
}

void ClientLogic::ongetRewardRolesult(WebAnswer& answer) {
    if (answer.failed()) return;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    auto* screen = running && running->getChildrenCount() > 0
                       ? dynamic_cast<BattleScene*>(running->getChildren().front())
                       : nullptr;
    // The reward views need the battle screen as their host. Without it the handler stops before
    // it changes any record.
    if (!screen) return;
    const TiXmlElement* root = answer.result("getStepRewardResult");
    if (!root) {
        // Closed as failed, its box offers the report again.
        engine::log("winBattle answer without getStepRewardResult");
        answer.closeOverlay(false);
        return;
    }
    answer.closeOverlay(true);

    StepEvent& step = m_sceneRecord.m_stepEvent;
    bool applied = false;
    // Other step types skip the whole block and end with the empty reward below.
    if (step.m_type == kBattleStep) {
        int map = 0;
        int old = 0;
        const TiXmlElement* mapId = root->FirstChildElement("evaluationMapID");
        const TiXmlElement* evaluate = root->FirstChildElement("evaluationMapEvaluate");
        if (mapId && evaluate) {
            map = WebAnswer::number(mapId);
            int value = WebAnswer::number(evaluate);
            if (map != 0 && value != 0) {
                // The former evaluation is read before it is overwritten, because the reward view
                // receives both the map and its old value.
                old = m_sceneRecord.m_evaluate[map];
                m_sceneRecord.m_evaluate[map] = value;
                m_sceneRecord.m_count[map] = WebAnswer::childInt(root, "evaluationMapCount");
            }
        }
        step.fromXml(root->FirstChildElement("m_ev"));
        if (step.m_rewards.empty()) engine::log("Error reward empty");
        for (const std::shared_ptr<Reward>& reward : step.m_rewards) {
            // The player's data is updated first, then the reward is shown.
            getRewardUpdate(reward);
            RewardView::onSetReward(reward, screen, m_won, -1, -1, map, old, -1, -1, -1, -1, -1);
            applied = true;
        }
        raiseFinished(WebAnswer::childInt(root, "levelID"));
        // step is a reference into the scene record, so this empties the record's own step and a
        // settled battle cannot be started or rewarded from it again.
        step = StepEvent();
    }
    // An answer that rewards nothing still leads on from the finished
    // battle.
    if (!applied) {
        auto nothing = std::make_shared<Reward>();
        nothing->m_type = kGoldReward;
        RewardView::onSetReward(nothing, screen, m_won, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    }
}

void ClientLogic::raiseFinished(int levelId) {
    if (levelId <= 0) return;
    SceneRecord& record = m_sceneRecord;
    // The three ranges do not overlap, so at most one record changes. Level 20005 is 10005 above
    // the first base, fails there, and is then measured against the hard record.
    if (raises(levelId, 10000, record.m_normalFinished)) {
        record.m_normalFinished = levelId;
    } else if (raises(levelId, 20000, record.m_hardFinished)) {
        record.m_hardFinished = levelId;
    } else if (raises(levelId, 30000, record.m_elitFinished)) {
        record.m_elitFinished = levelId;
    }
}

void ClientLogic::clearUnuseRes() {
    // Without the flag the cache is left alone and the call merely logs what it holds.
    if (m_battleTexturesLoaded) {
        clearGameCache();
        m_battleTexturesLoaded = false;
    }
    engine::TextureCache::getInstance()->dumpCachedTextureInfo();
}
