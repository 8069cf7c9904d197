/*
 * Drives the screen where the player picks a level of a campaign scene and enters it, sweeps it,
 * resets its tries or claims the scene's star boxes. Load builds it from the layout, selectScene
 * names the difficulty and scene, and updateLevelInfo turns the shared SceneRecord into tiles,
 * stars and a selection that selectLevel details. Buttons send requests whose answer handlers
 * write the result back into the record and the role. Those handlers store the data even when the
 * screen has left the stage and skip its visuals. Sweep amount and preselected level are static,
 * outliving one screen.
 */
#include "Client/LevelSelect/LevelSelectScene.h"

#include <tinyxml.h>

#include <cstdio>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/MessageBox3.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/GameAnimationManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/RewardView.h"
#include "Client/MainScene/MainScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"

namespace {

constexpr const char* kSource = "Classes/Client/LevelSelect/LevelSelectScene";
constexpr const char* kService = "velmora.asmx";
// Card places before any extension: with getBagExtend() at 10 the bag counts as full from 60 cards
// on.
constexpr int kBaseCards = 50;
// Box k opens above its threshold of the scene's stars and pays 10 x k.
constexpr int kBoxThresholds[LevelSelectScene::kStarBoxes] = {11, 20, 29};
// Also the key to the answer of a claimed box: the amount paid divided by this gives the box
// number.
constexpr int kBoxDiamonds = 10;
const engine::Point kStarBarPosition(0, 5);
constexpr int kSweepDone = 0;
constexpr int kResetDone = 0;
// Holds for the reset answer only; in the sweep answer the code 1 leads to a different message.
constexpr int kResetRefused = 1;
// Shared by the sweep and the reset answer; both lead to the offer to visit the shop.
constexpr int kDiamondsShort = 2;
// The step type whose rewards a sweep pays out at once; a step of another type is left in the
// record.
constexpr int kBattleStep = 1;
constexpr int kDiamondReward = 5;
constexpr int kCampaignMode = 0;

void playSound(const char* file) {
    engine::Audio::getInstance()->playEffect(file);
}

std::string uiText(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// The price of the next reset after the resets made today.
int resetPrice(int resets) {
    // Made 0 gives 10, made 1 or 2 gives 30, made 3 or more gives 50. onReset quotes this price to
    // the player; what is really taken comes with the server's answer.
    if (resets <= 0) return 10;
    if (resets <= 2) return 30;
    return 50;
}

// The value of a child when the answer carries it.
bool childValue(const TiXmlElement* parent, const char* name, int& value) {
    // Leaves value untouched when the child is missing, so callers must test the result before
    // using it. That also lets onReapResult reuse one variable for several children.
    const TiXmlElement* child = parent->FirstChildElement(name);
    if (!child) return false;
    value = WebAnswer::number(child);
    return true;
}

// A table record's attribute; a missing record reads as empty.
int attributeInt(const TiXmlElement* record, const char* name) {
    return record ? xml::intOr(record, name, 0) : 0;
}

// The text counterpart of attributeInt: lookups can be chained without a check, since a missing
// record ends in an empty string.
std::string attributeText(const TiXmlElement* record, const char* name) {
    return record ? xml::textOr(record, name) : std::string();
}

// The three states are separate members, so an array of pointers lets the box number pick one. Box
// runs from 1 to 3 and is not checked here; getSceneStarRewardResult tests the upper bound before
// it calls.
void setBoxState(SceneRecord::StarReward& boxes, int box) {
    int* states[] = {&boxes.m_boxState1, &boxes.m_boxState2, &boxes.m_boxState3};
    *states[box - 1] = 1;
}

// Reads the state by the same numbering from 1 as setBoxState; a value above 0 means the box has
// been claimed.
int boxState(const SceneRecord::StarReward& boxes, int box) {
    const int states[] = {boxes.m_boxState1, boxes.m_boxState2, boxes.m_boxState3};
    return states[box - 1];
}

}  // namespace

// Sweeps the player can make without being asked first. It is static, so the amount can be set
// before a screen exists and survives a change of scene.
int LevelSelectScene::s_reapAmount = 0;
// A level to select at the next updateLevelInfo, which uses it up; 0 means none is named.
int LevelSelectScene::s_preselectedLevel = 0;

LevelSelectScene* LevelSelectScene::create() {
    return engine::create<LevelSelectScene>();
}

// The node classes are registered before the layout is read, because the reader has to find a
// loader for each class name it meets. CardInfo is registered here too, ready for onNodeLoaded to
// load it.
LevelSelectScene* LevelSelectScene::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("SelectLevelScene", LevelSelectSceneLoader::loader());
    library->registerNodeLoader("LevelItem", LevelItemLoader::loader());
    library->registerNodeLoader("LevelRewardItem", LevelRewardItemLoader::loader());
    engine::registerClass<CardInfo, engine::LayerLoader>("CardInfo");
    return engine::LayoutReader::read<LevelSelectScene>("selectLevel");
}

// Clears what outlives a single screen; the other state belongs to the instance and goes with it.
void LevelSelectScene::reset() {
    s_reapAmount = 0;
    s_preselectedLevel = 0;
}

bool LevelSelectScene::init() {
    return engine::Layer::init();
}

// Stores the amount only. The number on the sweep button is written by updateLevelInfo, so it
// changes with the next refresh.
void LevelSelectScene::setReapAmount(int amount) {
    s_reapAmount = amount;
}

// Call it after Load, since onNodeLoaded sets difficulty and scene back to 1. With level 0 the
// tiles are refreshed at once. A named level waits in the static until updateLevelInfo runs, as it
// does in onEnter, so in that case the call belongs before the screen is shown.
void LevelSelectScene::selectScene(int difficulty, int scene, int level) {
    m_difficulty = difficulty;
    m_scene = scene;
    s_preselectedLevel = level;
    updateEngMsg();
    if (level == 0) updateLevelInfo(true);
    char name[64];
    std::snprintf(name, sizeof name, "scene/BJ%d.jpg", scene);
    if (m_sceneBG) {
        // When the picture is not found the former background stays instead of an empty one.
        if (engine::Texture2D* texture = findTexture2D(name)) m_sceneBG->setTexture(texture);
    }
    std::snprintf(name, sizeof name, "n_changjingmingzi%d.png", scene);
    PopupSupport::showFrame(m_sceneTitle.get(), name);
}

// The cost depends on the difficulty alone: 6 for 1 and 2, 12 for 3, and an empty label for
// anything else. The energy beside it is the role's current value, or 0 while there is no role.
void LevelSelectScene::updateEngMsg() {
    const char* cost = "";
    if (m_difficulty == 1 || m_difficulty == 2) cost = "6";
    if (m_difficulty == 3) cost = "12";
    if (m_labEngCost) m_labEngCost->setString(cost);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    if (m_labEng) m_labEng->setString(std::to_string(role ? role->m_enegy : 0));
}

// A map without a record yields 0, so it sets no minimum level.
int LevelSelectScene::getLevelMinRank(int mapId) {
    return attributeInt(GameRes::resFindLevelMinRankData(mapId), "minRank");
}

// Rebuilds the tiles, star boxes, selection and star bar from the scene record. showErrors is
// handed on to selectLevel and decides whether a locked level raises a message; onEnter passes
// false so that showing the screen stays silent.
void LevelSelectScene::updateLevelInfo(bool showErrors) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    SceneRecord& record = logic->getSceneRecord();
    std::shared_ptr<Role> role = logic->getLocalRole();
    int roleLevel = role ? role->getLevel() : 0;

    // The last four digits hold scene times 100 plus level; digits above them are dropped. 10304
    // becomes 304, which is scene 3, level 4.
    int cleared = record.getFinished(m_difficulty) % 10000;
    int openScenes = 0;
    int openLevels = 0;
    // A finished last level opens its whole scene and leaves openLevels at 0, so the following
    // scene starts with level 1 alone.
    if (cleared % 100 >= kLevels) {
        openScenes = cleared / 100;
    } else if (cleared >= 1) {
        // The scene in progress is not finished, hence the minus one. With 304 and more than four
        // levels to a scene, openScenes is 2 and openLevels is 4: scenes 1 and 2 are fully open,
        // and level 5 is the last one unlocked in scene 3.
        openScenes = cleared / 100 - 1;
        openLevels = cleared % 100;
    }

    // Level 1 of a scene is never locked; the last open level whose
    // minimum the hero meets is chosen.
    int chosen = 1;
    // Adds up the evaluations of this scene's levels; a level without one adds nothing.
    int stars = 0;
    for (int level = 1; level <= kLevels; ++level) {
        int id = mapId(level);
        int boss = attributeInt(GameRes::resFindLevelsData(id), "bossId");
        std::string picture = attributeText(GameRes::resFindRoleData(boss), "pic");
        int minRank = getLevelMinRank(id);
        bool locked = false;
        // In a fully opened scene the choice runs through to the last level, without a look at the
        // minimum level. onEnterLevel still checks that minimum.
        if (openScenes >= m_scene) {
            chosen = level;
        } else if (level > openLevels + 1) {
            // The level right after the last cleared one stays open: with openLevels at 4, level 5
            // is open and level 6 is locked.
            locked = true;
        } else if (roleLevel >= minRank) {
            // An open level whose minimum is not met is neither locked nor chosen: it can be
            // selected by hand, but onEnterLevel refuses it.
            chosen = level;
        }
        if (LevelItem* tile = m_levelItems[level - 1].get())
            tile->setupLevel(this, picture, level, minRank, id, locked);
        auto evaluation = record.m_evaluate.find(id);
        if (evaluation != record.m_evaluate.end()) stars += evaluation->second;
    }
    showStarBoxes(stars);

    // The level within its scene, without the scene number: 304 stores 4.
    record.m_clearedLevel = cleared % 100;
    m_selectedLevel = chosen;
    // Taken and cleared before use, so a later refresh does not jump back to the same level.
    int preselected = s_preselectedLevel;
    s_preselectedLevel = 0;
    // A named level that is locked would be entered unseen: the chosen
    // level stands instead.
    if (preselected == 0 || !selectLevel(preselected, showErrors)) selectLevel(chosen, showErrors);
    m_openScenes = openScenes;
    m_openLevels = openLevels;

    if (m_labBMBtnReap) m_labBMBtnReap->setString(uiText("SelectLevel2"));
    if (m_labBMBtnReapNum) m_labBMBtnReapNum->setString(std::to_string(s_reapAmount));
    // The cast comes first, so the division is done in float and keeps the fraction: with
    // kMaxStars at 30, 10 stars would give 33.3 rather than 33.
    if (m_starBar) m_starBar->setPercentage(static_cast<float>(stars) * 100 / kMaxStars);
}

// A claimed box is shown as such whatever the stars say; otherwise it glows once its threshold is
// passed. The comparison is strict: 11 stars leave box 1 dark, 12 light it. Call it only with the
// client logic present, as updateLevelInfo makes sure.
void LevelSelectScene::showStarBoxes(int stars) {
    std::shared_ptr<ClientLogic> logic = DC();
    const auto& records = logic->getSceneRecord().m_starReward;
    // Claims are kept per difficulty and scene: difficulty 2, scene 3 has the key 203. A missing
    // or empty entry means that no box was claimed.
    auto found = records.find(m_difficulty * 100 + m_scene);
    const SceneRecord::StarReward* boxes =
        found != records.end() && found->second ? found->second.get() : nullptr;
    for (int box = 1; box <= kStarBoxes; ++box) {
        engine::ControlButton* button = m_starBoxes[box - 1].get();
        if (!button) continue;
        if (boxes && boxState(*boxes, box) > 0) {
            showBoxClaimed(button);
        } else if (stars > kBoxThresholds[box - 1]) {
            GameAnimationManager::LightEffectOnBack(kBoxGlow, button, kBoxGlowScale, kBoxGlowZ);
        }
    }
}

// The claimed picture is set for the disabled state, so it takes disabling the button to bring it
// up. Disabling also keeps the box from being claimed again by a tap.
void LevelSelectScene::showBoxClaimed(engine::ControlButton* box) {
    if (engine::SpriteFrame* frame = findFrame(kClaimedBoxFrame))
        box->setBackgroundSpriteFrameForState(frame, engine::ControlState::Disabled);
    box->setEnabled(false);
}

// Returns false and keeps the former selection when the level is out of range or its tile is
// locked. updateLevelInfo relies on this to fall back to its own choice. Out of range, as with 0,
// fails without a message.
bool LevelSelectScene::selectLevel(int level, bool showErrors) {
    if (level < 1 || level > kLevels) return false;
    LevelItem* tile = m_levelItems[level - 1].get();
    if (tile && tile->isLocked()) {
        if (showErrors) showMessage(uiText("EnterMapError4"));
        return false;
    }
    // Stored before the rewards and tries are refreshed, because both look up the selected map.
    m_selectedLevel = level;
    setLevelRewardItems();
    for (int other = 1; other <= kLevels; ++other) {
        if (LevelItem* item = m_levelItems[other - 1].get()) item->setFrame(other == level);
    }

    std::shared_ptr<ClientLogic> logic = DC();
    const SceneRecord& record = logic->getSceneRecord();
    auto evaluation = record.m_evaluate.find(mapId(level));
    // An evaluation of 3 or more offers the sweep; a level never evaluated does not.
    bool sweepable = evaluation != record.m_evaluate.end() && evaluation->second > 2;
    if (m_btnReap) {
        m_btnReap->setVisible(sweepable);
        m_btnReap->setEnabled(sweepable);
    }
    PopupSupport::show(m_sprReap, sweepable);
    PopupSupport::show(m_labBMBtnReap, sweepable);
    PopupSupport::show(m_labBMBtnReapNum, sweepable);
    showTries();
    return true;
}

// Shows the tries left today for the selected map and offers the reset once none is left. A map
// without a count gets an empty label and no reset button, which is not the same as a count of 0:
// that shows the full number.
void LevelSelectScene::showTries() {
    std::shared_ptr<ClientLogic> logic = DC();
    const auto& counts = logic->getSceneRecord().m_count;
    auto count = counts.find(getSelectedMapId());
    bool resettable = false;
    if (count == counts.end()) {
        if (m_lbmCount) m_lbmCount->setString("");
    } else {
        // A count equal to dailyTries() leaves 0 and makes the reset available. A count above it
        // goes negative here, so the label is held at 0.
        int left = dailyTries() - count->second;
        if (m_lbmCount) m_lbmCount->setString(uiText("SelectLevel9") + std::to_string(left > 0 ? left : 0));
        resettable = left < 1;
    }
    if (m_btnReset) {
        m_btnReset->setVisible(resettable);
        m_btnReset->setEnabled(resettable);
    }
    PopupSupport::show(m_lbmReset, resettable);
}

// Follows the tables from the map to its boss, from the boss's role record to its rewards, and
// puts one reward on each tile. A missing record anywhere on the way ends in no rewards. Rewards
// beyond kFilledRewardTiles are dropped.
void LevelSelectScene::setLevelRewardItems() {
    int boss = attributeInt(GameRes::resFindLevelsData(getSelectedMapId()), "bossId");
    const TiXmlElement* role = GameRes::resFindRoleData(boss);
    const TiXmlElement* rewards = role ? role->FirstChildElement("rewards") : nullptr;
    int tile = 0;
    for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr;
         reward && tile < kFilledRewardTiles; reward = reward->NextSiblingElement("reward")) {
        int type = attributeInt(reward, "RewardType");
        // Reset for each reward: a type that is neither item nor card keeps id 0, star 0 and an
        // empty picture.
        int id = 0;
        int star = 0;
        std::string picture;
        if (type == LevelRewardItem::kItemReward) {
            id = attributeInt(reward, "RewardId");
            const TiXmlElement* item = GameRes::resFindItemData(id);
            picture = attributeText(item, "icon");
            star = attributeInt(item, "star");
        } else if (type == LevelRewardItem::kCardReward) {
            // The last card of the reward is the one shown.
            for (const TiXmlElement* card = reward->FirstChildElement("Card"); card;
                 card = card->NextSiblingElement("Card")) {
                id = attributeInt(card, "cardIndex");
                star = attributeInt(card, "start");
                picture = attributeText(GameRes::resFindCreatureData(id), "pic");
            }
        }
        if (LevelRewardItem* item = m_rewardItems[tile].get()) {
            item->setLevelRewardItemVisible(true);
            item->setLevelRewardItem(type, id, picture, star);
        }
        // Counts on even when the tile is not bound, so a reward keeps its place in the row.
        ++tile;
    }
    // Hides the rest of the row, or the rewards of the level selected before would stay visible.
    for (; tile < kFilledRewardTiles; ++tile) {
        if (LevelRewardItem* item = m_rewardItems[tile].get()) item->setLevelRewardItemVisible(false);
    }
}

// Difficulties 2 and 3 share the hard limit; any other value gets the normal one.
int LevelSelectScene::dailyTries() const {
    return m_difficulty == 2 || m_difficulty == 3 ? kHardTries : kNormalTries;
}

// Returns the key of the message to show, or null when there is room. Items are tested before
// cards, so with both full the item message appears. Entering and sweeping both call it first,
// since either can bring in new things.
const char* LevelSelectScene::fullBagMessage() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic ? logic->getLocalRole() : nullptr;
    int items = role && role->m_items ? role->m_items->GetRegularItemSize() : 0;
    if (items >= ItemScene::getItemAvailableSlot()) return "EnterMapError2";
    int cards = logic ? static_cast<int>(logic->GetCardManager()->getCards().size()) : 0;
    if (cards >= kBaseCards + (logic ? logic->getBagExtend() : 0)) return "EnterMapError3";
    return nullptr;
}

// A map without a count has not used any try, so it is never used up.
bool LevelSelectScene::triesUsedUp() const {
    std::shared_ptr<ClientLogic> logic = DC();
    const auto& counts = logic->getSceneRecord().m_count;
    auto count = counts.find(getSelectedMapId());
    return count != counts.end() && count->second >= dailyTries();
}

void LevelSelectScene::showMessage(const std::string& text) {
    MessageBox2::onSetMessage(text, this, true, "", nullptr);
}

// The confirm button runs onMessageOk2, which leads to the shop.
void LevelSelectScene::showDiamondsShort() {
    MessageBox3::onSetMessage(uiText("DiamendNotEnough"), this, true,
                              engine::CallFunc::create(this, &LevelSelectScene::onMessageOk2), "", false);
}

// Refuses on the client what can be known there, in the order bag, minimum level, tries, and sends
// the request only when nothing stands in the way. The screen changes later, in
// userEnterMapResult.
void LevelSelectScene::onEnterLevel(engine::Ref*) {
    if (const char* full = fullBagMessage()) {
        showMessage(uiText(full));
        return;
    }
    std::shared_ptr<ClientLogic> logic = DC();
    if (m_selectedLevel != 0) {
        std::shared_ptr<Role> role = logic->getLocalRole();
        int minRank = getLevelMinRank(getSelectedMapId());
        // Without a role the level counts as 0, so a map with a minimum refuses entry.
        if ((role ? role->getLevel() : 0) < minRank) {
            showMessage(uiText("LevelMinRank") + std::to_string(minRank));
            return;
        }
        if (triesUsedUp()) {
            showMessage(uiText("EnterMapError5"));
            return;
        }
    }
    playSound(kButtonSound);
    WebRequest(WebRequest::Host::Game, kService, "userEnterMap")
        .field("uid", logic->getUserId())
        .field("diff", m_difficulty)
        .field("mapid", getSelectedMapId())
        .overlay(this)
        .send(this, &LevelSelectScene::userEnterMapResult);
}

// The root's number is the count of steps in the map; anything below 1 is a refusal. Step count
// and level are stored before the scene changes, and even if this screen has already left the
// stage.
void LevelSelectScene::userEnterMapResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    if (!answer.hasRootText()) return;
    int steps = answer.rootInt();
    std::shared_ptr<ClientLogic> logic = DC();
    if (steps < 1) {
        if (onStage()) showMessage(uiText("EnterMapError"));
        return;
    }
    logic->getSceneRecord().m_totalStep = steps;
    // Takes the level selected now, not the one sent, so the selection must not change while the
    // request is out.
    logic->m_level = m_selectedLevel;
    if (!onStage()) return;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(kEnterFadeSeconds, LevelScene::scene()));
}

void LevelSelectScene::onLeaveSelect(engine::Ref*) {
    playSound(kButtonSound);
    engine::Director::getInstance()->replaceScene(MainScene::scene());
}

void LevelSelectScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// Refreshes whenever the screen comes on stage, so a record changed elsewhere is picked up on
// return. This is also where a level named in selectScene gets selected.
void LevelSelectScene::onEnter() {
    engine::Layer::onEnter();
    updateLevelInfo(false);
    if (Tutorial::getTutorialStep() == kTutorialStepShown)
        Tutorial::onSetTutorial(this, kTutorialStepStarted);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->clearUnuseRes();
}

// With sweeps in stock it starts at once; at 0 the player has to confirm first, and onMessageReap
// then runs the same onReap.
void LevelSelectScene::onReapLevel(engine::Ref*) {
    if (s_reapAmount != 0) {
        onReap();
        return;
    }
    MessageBox3::onSetMessage(uiText("LevelReapCheck1"), this, true,
                              engine::CallFunc::create(this, &LevelSelectScene::onMessageReap), "", false);
}

void LevelSelectScene::onMessageReap() {
    onReap();
}

// No minimum-level check: only three-star levels offer the sweep.
void LevelSelectScene::onReap() {
    if (const char* full = fullBagMessage()) {
        showMessage(uiText(full));
        return;
    }
    if (triesUsedUp()) {
        showMessage(uiText("EnterMapError5"));
        return;
    }
    playSound(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::string sn;
    // key and sn come out of this one call, so it has to run before the request is built, and both
    // must be sent together.
    std::string key = logic->stringGetBattleMd5(sn);
    WebRequest(WebRequest::Host::Game, kService, "reapBattle")
        .field("uid", logic->getUserId())
        .field("key", key)
        .field("sn", sn)
        .field("mapID", getSelectedMapId())
        .overlayOnRunningScene()
        .send(this, &LevelSelectScene::onReapResult);
}

// A code other than 0 ends with a message or, when unknown, silently, and changes nothing. Success
// copies the new totals, reads the step event, and for a battle step credits the rewards and
// raises the finished level.
void LevelSelectScene::onReapResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.result("getStepRewardResult");
    int code = 0;
    if (!root || !childValue(root, "result", code)) return;
    switch (code) {
        case kSweepDone:
            break;
        case 1:
            if (onStage()) showMessage(uiText("SelectLevelError1"));
            return;
        case kDiamondsShort:
            if (onStage()) showDiamondsShort();
            return;
        case 3:
            if (onStage()) showMessage(uiText("SelectLevelError2"));
            return;
        case 4:
            if (onStage()) showMessage(uiText("SelectLevelError3"));
            return;
        default:
            return;
    }

    if (onStage()) playSound(kSweepSound);
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = logic->getLocalRole();
    SceneRecord& record = logic->getSceneRecord();
    int map = getSelectedMapId();
    // These are totals, not differences: a diamond value of 120 replaces the old number.
    // getSceneStarRewardResult by contrast receives an amount to add.
    int value = 0;
    // Values the answer leaves out keep theirs.
    if (childValue(root, "diamond", value)) {
        if (role) role->m_diamond = value;
        auto diamonds = EV_UpdateDiamend::create();
        diamonds->diamond = value;
        logic->notify(diamonds);
    }
    if (childValue(root, "reap", value)) setReapAmount(value);
    if (childValue(root, "energy", value) && role) role->m_enegy = value;
    if (childValue(root, "evaluationMapCount", value)) record.m_count[map] = value;
    // A reference into the record, so reading the XML and clearing it further down both change the
    // shared event.
    StepEvent& step = record.m_stepEvent;
    step.fromXml(root->FirstChildElement("m_ev"));
    logic->setWon(true);
    record.m_step = step.m_currentStep;
    logic->m_level = m_selectedLevel;
    if (step.m_type != kBattleStep) return;

    auto evaluation = record.m_evaluate.find(map);
    // The evaluation stored before this sweep, or 0 for none; the reward view gets it for each
    // reward.
    int lastEvaluation = evaluation != record.m_evaluate.end() ? evaluation->second : 0;
    for (const std::shared_ptr<Reward>& reward : step.m_rewards) {
        // Credits the reward regardless of the stage; only the view after it needs the screen.
        logic->getRewardUpdate(reward);
        if (onStage())
            RewardView::onSetReward(reward, this, logic->isWon(), -1, -1, -1, lastEvaluation, -1, -1, -1, -1,
                                    -1);
    }
    logic->raiseFinished(WebAnswer::childInt(root, "levelID"));
    // Cleared after the loop, which still reads the event's rewards. Once they are paid, the
    // record no longer holds an event that could pay them again.
    step = StepEvent();
    logic->setLastBattleMode(kCampaignMode);
}

// Only asks: it quotes the price and the resets left, and the request goes out after the player
// confirms. The limit is tested here first, so the number left in the text is at least 1.
void LevelSelectScene::onReset(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    const auto& resets = logic->getSceneRecord().m_reset;
    auto found = resets.find(getSelectedMapId());
    int made = found != resets.end() ? found->second : 0;
    if (made >= kMaxResets) {
        showMessage(uiText("SelectLevelHint1"));
        return;
    }
    // The hint is a downloaded text: its placeholder cannot be trusted.
    std::string left = tolerantFormat(uiText("SelectLevelHint4"), kMaxResets - made);
    std::string text =
        uiText("SelectLevelHint2") + std::to_string(resetPrice(made)) + uiText("SelectLevelHint3") + left;
    MessageBox3::onSetMessage(text, this, true,
                              engine::CallFunc::create(this, &LevelSelectScene::onResetCallFunc), "", false);
}

void LevelSelectScene::onResetCallFunc() {
    onResetEx();
}

void LevelSelectScene::onResetEx() {
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, kService, "resetLevelCount")
        .field("uid", logic->getUserId())
        .field("mapid", getSelectedMapId())
        .overlayOnRunningScene()
        .send(this, &LevelSelectScene::onResetExResult);
}

// Refused and short of diamonds get a message, other codes but 0 are ignored. On success the
// record is updated first, then the label and button are brought in line without a full
// showTries().
void LevelSelectScene::onResetExResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* root = answer.root();
    int code = 0;
    if (!childValue(root, "result", code)) return;
    if (code == kResetRefused) {
        if (onStage()) showMessage(uiText("SelectLevelHint1"));
        return;
    }
    if (code == kDiamondsShort) {
        if (onStage()) showDiamondsShort();
        return;
    }
    if (code != kResetDone) return;

    std::shared_ptr<ClientLogic> logic = DC();
    int value = 0;
    std::shared_ptr<Role> role = logic->getLocalRole();
    if (childValue(root, "diamond", value) && role) role->m_diamond = value;
    SceneRecord& record = logic->getSceneRecord();
    int map = getSelectedMapId();
    // Set to 0 rather than erased: a missing count would make showTries() blank the label instead
    // of showing the full number of tries.
    record.m_count[map] = 0;
    // Counted from the first reset, so the next price follows the table.
    ++record.m_reset[map];
    if (!onStage()) return;
    if (m_lbmCount) m_lbmCount->setString(uiText("SelectLevel9") + std::to_string(dailyTries()));
    if (m_btnReset) {
        m_btnReset->setVisible(false);
        m_btnReset->setEnabled(false);
    }
    PopupSupport::show(m_lbmReset, false);
}

void LevelSelectScene::onSceneScore(engine::Ref* sender) {
    // The box is told apart by the tag its button carries in the layout; a sender that is not a
    // node sends 0.
    auto* box = dynamic_cast<engine::Node*>(sender);
    playSound(kButtonSound);
    std::shared_ptr<ClientLogic> logic = DC();
    WebRequest(WebRequest::Host::Game, kService, "getSceneStarReward")
        .field("uid", logic->getUserId())
        .field("diff", m_difficulty)
        .field("scene", m_scene)
        .field("boxIndex", box ? box->getTag() : 0)
        .overlay(this)
        .send(this, &LevelSelectScene::getSceneStarRewardResult);
}

// The root's number is the amount of diamonds paid, and 0 or less means nothing was granted. The
// box number is not sent back but worked out from the amount.
void LevelSelectScene::getSceneStarRewardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    int diamonds = answer.rootInt();
    if (diamonds <= 0) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<SceneRecord::StarReward>& boxes =
        logic->getSceneRecord().m_starReward[m_difficulty * 100 + m_scene];
    if (!boxes) boxes = std::make_shared<SceneRecord::StarReward>();
    // 10, 20 and 30 stand for boxes 1, 2 and 3. An amount such as 15 or 40 marks no box, yet its
    // diamonds are still credited below.
    if (diamonds % kBoxDiamonds == 0 && diamonds / kBoxDiamonds <= kStarBoxes) {
        int box = diamonds / kBoxDiamonds;
        setBoxState(*boxes, box);
        if (engine::ControlButton* button = m_starBoxes[box - 1].get(); button && onStage()) {
            GameAnimationManager::HideLightEffect(button);
            showBoxClaimed(button);
        }
    }

    std::shared_ptr<Role> role = logic->getLocalRole();
    // Added here because the answer holds just this payment; the event further down then carries
    // the new total.
    if (role) role->m_diamond += diamonds;
    if (onStage()) {
        auto reward = std::make_shared<Reward>();
        reward->m_type = kDiamondReward;
        reward->m_value = diamonds;
        RewardItem::onSetRewardDiamond(this, reward, false);
    }
    auto total = EV_UpdateDiamend::create();
    total->diamond = role ? role->m_diamond : 0;
    logic->notify(total);
}

void LevelSelectScene::onMessageOk2() {
    // The hub replaces this screen first and the shop is pushed on top, so closing the shop lands
    // in the hub. The other way round, the replacement would take the shop's place.
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(MainScene::scene());
    director->pushScene(ShopScene::scene());
}

// Binds the layout's names to the members. Numbered names count from 1 and the arrays from 0, so
// "level1" goes to m_levelItems[0]. A name that matches nothing falls through to false.
bool LevelSelectScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int level = 1; level <= kLevels; ++level) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("level" + std::to_string(level)).c_str(),
                           m_levelItems[level - 1]);
    }
    for (int tile = 1; tile <= kRewardTiles; ++tile) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("levelRewardItem" + std::to_string(tile)).c_str(),
                           m_rewardItems[tile - 1]);
    }
    for (int box = 1; box <= kStarBoxes; ++box) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("btnSceneScore" + std::to_string(box)).c_str(),
                           m_starBoxes[box - 1]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sceneBG", m_sceneBG);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sceneTitle", m_sceneTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEnter", m_btnEnter);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnEnter", m_labBMBtnEnter);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnReap", m_btnReap);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprReap", m_sprReap);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnReap", m_labBMBtnReap);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnReapNum", m_labBMBtnReapNum);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMSelectLevel1", m_labBMSelectLevel1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmLeave", m_lbbmLeave);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmCount", m_lbmCount);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnReset", m_btnReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbmReset", m_lbmReset);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEngCost", m_lbbmEngCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEngCost", m_labEngCost);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmEng", m_lbbmEng);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEng", m_labEng);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskScore", m_sprTaskScore);
    return false;
}

engine::Selector<engine::Ref*> LevelSelectScene::resolveControlSelector(engine::Ref*,
                                                                        const std::string& selectorName) {
    // The layout's names differ from the methods: "onEnter" means onEnterLevel, not the stage
    // callback onEnter, and "onReap" means onReapLevel, which may ask first. An unknown name
    // yields an empty selector.
    if (selectorName == "onLeave") return engine::selector(this, &LevelSelectScene::onLeaveSelect);
    if (selectorName == "onEnter") return engine::selector(this, &LevelSelectScene::onEnterLevel);
    if (selectorName == "onReap") return engine::selector(this, &LevelSelectScene::onReapLevel);
    if (selectorName == "onReset") return engine::selector(this, &LevelSelectScene::onReset);
    if (selectorName == "onSceneScore") return engine::selector(this, &LevelSelectScene::onSceneScore);
    return {};
}

void LevelSelectScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    struct Caption {
        engine::LabelBMFont* label;
        const char* key;
    };
    // Holds plain pointers read at this moment, so the labels must already be bound; one the
    // layout lacks is null and skipped.
    const Caption captions[] = {
        {m_labBMSelectLevel1.get(), "SelectLevel1"}, {m_labBMBtnReap.get(), "SelectLevel2"},
        {m_labBMBtnEnter.get(), "SelectLevel3"},     {m_lbbmLeave.get(), "SelectLevel6"},
        {m_lbbmEngCost.get(), "SelectLevel7"},       {m_lbbmEng.get(), "SelectLevel8"},
        {m_lbmReset.get(), "SelectLevel10"},
    };
    for (const Caption& caption : captions) {
        if (caption.label) caption.label->setString(uiText(caption.key));
    }
    if (m_lbmCount) m_lbmCount->setString("");

    // Starting values until selectScene sets the real ones; a call made before this point would be
    // overwritten.
    m_difficulty = 1;
    m_scene = 1;
    m_selectedLevel = 1;
    for (const auto& tile : m_levelItems) PopupSupport::show(tile, false);
    setKeypadEnabled(true);

    // The card panel is a child from the start, centred, but stays hidden with its confirm button
    // disabled.
    m_cardInfo = CardInfo::Load();
    if (m_cardInfo) {
        const engine::Size& size = getContentSize();
        m_cardInfo->setPosition(size.width / 2, size.height / 2);
        addChild(m_cardInfo.get());
        m_cardInfo->setVisible(false);
        m_cardInfo->SetShowType(1);
        if (engine::ControlButton* ok = m_cardInfo->getBtnOk()) ok->setEnabled(false);
    }

    // Tiles past kFilledRewardTiles are hidden once and for all, since setLevelRewardItems does
    // not touch them.
    for (int tile = kFilledRewardTiles; tile < kRewardTiles; ++tile) {
        if (LevelRewardItem* item = m_rewardItems[tile].get()) item->setLevelRewardItemVisible(false);
    }

    engine::Sprite* bar = engine::Sprite::create();
    if (engine::SpriteFrame* frame = findFrame(kStarBarFrame)) bar->setDisplayFrame(frame);
    m_starBar = engine::ProgressTimer::create(bar);
    if (m_starBar && m_sprTaskScore) {
        m_starBar->setType(engine::ProgressTimerType::Bar);
        m_starBar->setAnchorPoint(engine::Point(0, 0));
        // Midpoint at the left edge and a change rate along x alone make the bar grow from left to
        // right; updateLevelInfo sets how far.
        m_starBar->setMidpoint(engine::Point(0, 0.5f));
        m_starBar->setBarChangeRate(engine::Point(1, 0));
        m_starBar->setPosition(kStarBarPosition);
        m_sprTaskScore->addChild(m_starBar.get());
    }
}
