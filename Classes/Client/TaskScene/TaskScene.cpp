/*
 * Runs the quest screen: it loads the player's quests, shows them in two tabs with money and score
 * milestones, sends the player to where a quest is done, and claims rewards. Once the layout is
 * loaded, onNodeLoaded requests the quest list, and the reply fills the role's quests and the
 * score before updateQuest redraws everything from that state. A claim goes through finishTask,
 * which checks for room and remembers the quest id, and then onGetTaskRewardResult, which applies
 * the reply and redraws. m_tab, m_questScore, m_questScoreReward and m_claimedQuest carry state
 * between these steps. Level-up and diamond events are received between onEnter and onExit.
 */
#include "Client/TaskScene/TaskScene.h"

#include <tinyxml.h>

#include <climits>
#include <cstdlib>

#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/FloatingGainText.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/RewardItem.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/Dayly/DaylyData.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GameAnimationManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/MainScene/MainScene.h"
#include "Client/CommonUI/PvP.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/ScreenScene.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/TaskScene/TaskScore.h"
#include "Client/TaskScene/TaskView.h"
#include "Client/TolerantFormat.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/Reward.h"
#include "Model/SubTask.h"
#include "Model/Task.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderLibrary.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/TaskScene/TaskScene";
constexpr const char* kService = "velmora.asmx";
// On a scale where 255 is fully opaque; the selected tab's caption is set to 255.
constexpr int kUnselectedOpacity = 120;
// Card slots before the player's bag extension is added; finishTask uses the sum as the limit.
constexpr int kBaseCards = 50;
constexpr int kRewardExperience = 1;
constexpr int kRewardGold = 2;
constexpr int kRewardItem = 3;
constexpr int kRewardCard = 4;
constexpr int kRewardDiamonds = 5;
constexpr int kRewardGranted = 0;
constexpr int kDigGold = 2;
constexpr int kBuyEnergy = 3;
constexpr int kDrawPage = 5;
constexpr int kLevelUpPage = 2;
constexpr int kEvolvePage = 3;
constexpr int kRuneTab = 4;
constexpr int kGetItemKind = 2;
// Together with kLastScene, bounds the difficulty and scene parts that gotoMap accepts from a map
// id.
constexpr int kLastDifficulty = 3;
constexpr int kLastScene = 8;

std::string uiText(const std::string& key) {
    return GameRes::resGetUIMessage(key, true);
}

std::shared_ptr<Role> localRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getLocalRole() : nullptr;
}

// Accepts the wanted element either as the root itself or as a direct child of it, so callers need
// not know which shape the reply has. Deeper levels are not searched.
const TiXmlElement* namedElement(const TiXmlElement* root, const char* name) {
    if (!root) return nullptr;
    return root->ValueStr() == name ? root : root->FirstChildElement(name);
}

// Class 0 marks a reward for every party; any other value must equal the role's own.
bool forRole(const Reward& reward, int party) {
    return reward.m_class == 0 || reward.m_class == party;
}

// A missing attribute reads 0; one that is not a number keeps the value.
void readAttribute(const TiXmlElement* element, const char* name, int& value) {
    int read = 0;
    int found = element->QueryIntAttribute(name, &read);
    if (found == TIXML_SUCCESS) value = read;
    if (found == TIXML_NO_ATTRIBUTE) value = 0;
}

// The text as a whole decimal number; false for anything else.
bool wholeNumber(const TiXmlElement* element, int& value) {
    std::string text = WebAnswer::text(element);
    if (text.empty()) return false;
    char* end = nullptr;
    long read = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so "12x" leaves end on the x and is
    // refused. The range test guards the cast, since long can be wider than int. On refusal the
    // caller's value stays untouched.
    if (*end != '\0' || read < INT_MIN || read > INT_MAX) return false;
    value = static_cast<int>(read);
    return true;
}

// Swaps the running scene instead of pushing, so closing the new screen does not return to this
// one.
void replaceWith(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(scene);
}

// Both ends count: with 21 and 99, quests 21 and 99 themselves match.
bool holdsQuestBetween(const Role& role, int from, int to) {
    for (const std::shared_ptr<Task>& quest : role.m_tasks) {
        if (quest && quest->m_id >= from && quest->m_id <= to) return true;
    }
    return false;
}

}  // namespace

TaskScene* TaskScene::create() {
    return engine::create<TaskScene>();
}

TaskScene* TaskScene::Load() {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::getInstance();
    // The loaders have to be registered before the layout is read, because the reader looks up the
    // classes named in the layout by these strings.
    library->registerNodeLoader("TaskScene", TaskSceneLoader::loader());
    library->registerNodeLoader("TaskView", TaskViewLoader::loader());
    engine::registerClass<CardInfo, engine::LayerLoader>("CardInfo");
    return engine::LayoutReader::read<TaskScene>("Task");
}

engine::Scene* TaskScene::scene() {
    return screenScene(Load());
}

bool TaskScene::init() {
    if (!engine::Layer::init()) return false;
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Task, true);
    return true;
}

TaskScene::~TaskScene() {
    // Covers a screen destroyed without passing through onExit. The callbacks are built from a
    // plain pointer to this object, so none may stay registered after it is gone.
    bindEvents(false);
}

void TaskScene::onEnter() {
    engine::Layer::onEnter();
    bindEvents(true);
}

void TaskScene::onExit() {
    bindEvents(false);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->setScreenOpen(ClientLogic::Screen::Task, false);
    engine::Layer::onExit();
}

// Installing and removing build the same two object-and-method pairs, so what is taken out matches
// what was put in. A new event handler added to this list is therefore covered in both directions.
void TaskScene::bindEvents(bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    for (const EventCallback& callback :
         {EventCallback(this, &TaskScene::onLevelUp), EventCallback(this, &TaskScene::onUpdateDiamend)}) {
        if (install) {
            logic->installLocalEventHandle(callback);
        } else {
            logic->uninstallLocalEventHandle(callback);
        }
    }
}

void TaskScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

// The scroll view's container is the list itself. The result is null if the view was not bound or
// holds another kind of node, and callers have to check for that.
TaskView* TaskScene::getList() const {
    return m_taskView ? dynamic_cast<TaskView*>(m_taskView->getContainer()) : nullptr;
}

// ---- The list, the money and the milestones ----

void TaskScene::getUserQuestResult(WebAnswer& answer) {
    if (!answer.readable() || !answer.hasRootText()) return;
    TiXmlDocument inner;
    std::string error;
    // The reply's root text is itself an XML document, so it is parsed a second time. The elements
    // used below point into inner, which must live until the end of the method. If either layer
    // cannot be read, the screen keeps what it shows.
    if (!WebAnswer::parse(answer.rootText(), inner, error)) return;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    const TiXmlElement* root = inner.RootElement();
    if (logic && role) {
        logic->fillQuestData(role, namedElement(root, "Quests"));
        logic->filltodaySceneQuests(namedElement(root, "SeverSceneQuest"));
    }
    // A reply without this element keeps the old score, while an element without the attribute
    // sets it to 0. The claimed digits below follow the same rule.
    if (const TiXmlElement* score = namedElement(root, "QuestScore"))
        readAttribute(score, "questScore", m_questScore);
    if (const TiXmlElement* claimed = namedElement(root, "QuestScoreReward"))
        readAttribute(claimed, "questScoreReward", m_questScoreReward);
    // Runs after the quests and both score values are stored, because it redraws from them.
    updateQuest();
    checkTutorialAfterLoad();
}

// Redraws the list for the current tab, the money and the milestones from stored state, without
// asking the server. It is used after loading, after a tab change and after a claim.
void TaskScene::updateQuest() {
    float height = 0;
    if (TaskView* list = getList()) list->resetTaskView(this, height, m_tab);
    // Without a list the height stays 0, and the old size and scroll position are kept. Otherwise
    // the view takes the new height and jumps without animation to its minimum vertical offset,
    // dropping any earlier scroll position.
    if (height != 0 && m_taskView) {
        m_taskView->setContentSize(engine::Size(m_taskView->getContentSize().width, height));
        m_taskView->setContentOffset(engine::Point(0, m_taskView->minContainerOffset().y), false);
    }
    updateMoney();
    setTaskScoreView();
    // The step is read once, so one redraw moves the tutorial on by at most one step.
    int step = Tutorial::getTutorialStep();
    if (step == 41) Tutorial::onSetTutorial(this, 42);
    if (step == 51) Tutorial::onSetTutorial(this, 52);
}

void TaskScene::updateMoney() {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    if (m_labEnergy) m_labEnergy->setString(std::to_string(role->m_enegy));
    if (m_labGold) m_labGold->setString(std::to_string(role->m_money));
    if (m_labDiamond) m_labDiamond->setString(std::to_string(role->m_diamond));
}

// Each milestone owns one decimal digit of m_questScoreReward, counted from the right. With the
// value 10, milestone 1 reads digit 0 and milestone 2 reads 10 / 10 = 1, which means claimed. The
// claimed digit is tested before the score, so a collected chest never shows as claimable again.
// An unclaimed milestone k is claimable from kMilestoneStep * k points, and a number outside the
// range gives 0.
int TaskScene::getRewardState(int milestone) const {
    if (milestone < 1 || milestone > kMilestones) return 0;
    int digit = m_questScoreReward;
    for (int k = 1; k < milestone; ++k) digit /= 10;
    if (digit % 10 > 0) return kClaimed;
    return m_questScore >= kMilestoneStep * milestone ? kClaimable : 0;
}

void TaskScene::setTaskScoreView() {
    // The cast makes this a floating-point division; with integers a score below kFullScore could
    // come out as 0.
    if (m_bar) m_bar->setPercentage(static_cast<float>(m_questScore) / kFullScore * 100);
    for (int k = 1; k <= kMilestones; ++k) {
        engine::ControlButton* chest = getChest(k);
        if (!chest) continue;
        int state = getRewardState(k);
        if (state == kClaimed) {
            if (engine::SpriteFrame* empty = findFrame(kEmptyChest)) {
                // The empty chest is set for all four button states, otherwise pressing or
                // disabling the button would bring back the closed one.
                for (engine::ControlState look :
                     {engine::ControlState::Normal, engine::ControlState::Highlighted,
                      engine::ControlState::Disabled, engine::ControlState::Selected})
                    chest->setBackgroundSpriteFrameForState(empty, look);
            }
        }
        if (state == kClaimable) {
            // The glow is for a reward waiting to be collected. The other branch takes it away
            // again, which matters when a redraw follows a claim.
            GameAnimationManager::LightEffectOnBack(kChestGlow, chest, kChestGlowScale, -1);
        } else {
            GameAnimationManager::HideLightEffect(chest);
        }
    }
}

// Both tabs are first reset to the unselected look, then the sender is marked, so it does not
// matter which one was active. The sender's tag becomes m_tab and decides which quests updateQuest
// lists.
void TaskScene::onSelectTask(engine::Ref* sender) {
    engine::Audio::getInstance()->playEffect(kTabSound);
    auto* item = dynamic_cast<engine::MenuItemImage*>(sender);
    if (!item) return;
    for (int tab = 1; tab <= 2; ++tab) {
        if (engine::MenuItemImage* other = getTabItem(tab)) other->unselected();
        if (engine::LabelBMFont* caption = getTabCaption(tab)) caption->setOpacity(kUnselectedOpacity);
    }
    item->selected();
    int tab = item->getTag();
    if ((tab == 1 || tab == 2) && getTabCaption(tab)) getTabCaption(tab)->setOpacity(255);
    m_tab = tab;
    updateQuest();
}

void TaskScene::onTaskScore(engine::Ref* sender) {
    if (auto* chest = dynamic_cast<engine::Node*>(sender)) onTaskScoreEx(chest->getTag());
}

void TaskScene::onTaskScoreEx(int milestone) {
    TaskScore* popup = TaskScore::Load();
    if (!popup) return;
    popup->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(popup);
    // The popup gets the raw score along with the claimed flag. It is not told directly whether
    // the milestone is claimable.
    popup->setTaskScore(milestone, m_questScore, getRewardState(milestone) == kClaimed);
}

// The effect plays for every event, but the energy text needs at least one gained level. The text
// receives the total first and then the amount per level: two levels give 2 * kEnergyPerLevel.
void TaskScene::onLevelUp(EV_UserLevelUp* event) {
    GameAnimationManager::PlayEffectOnce(this, kLevelUpEffect, 0, 0, 0);
    if (event->levels < 1) return;
    std::string text = tolerantFormat(uiText("GetEnegy"), event->levels * kEnergyPerLevel, kEnergyPerLevel);
    GameAnimationManager::PlayMovingTextOnce(this, text.c_str(), 0, kEnergyTextY, 0);
    // Marks the levels as announced, so the same event object delivered again shows no second
    // text.
    event->levels = 0;
}

void TaskScene::onUpdateDiamend(EV_UpdateDiamend* event) {
    // Takes the amount from the event and not from the role, so the label does not depend on the
    // role having been updated first.
    if (m_labDiamond) m_labDiamond->setString(std::to_string(event->diamond));
}

void TaskScene::onClose(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    // Returns to the scene beneath this one on the stack, unlike the go-to actions, which replace
    // this screen.
    engine::Director::getInstance()->popScene();
}

// ---- Go-to ----

void TaskScene::showMessage(const std::string& key, engine::Node* node) {
    MessageBox2::onSetMessage(uiText(key), node, true, "", nullptr);
}

// Tells the server that the player leaves the current map. The go-to methods call it and carry on
// at once, without waiting for the answer.
void TaskScene::clearMap() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    WebRequest(WebRequest::Host::Game, kService, "userLeaveMap")
        .field("uid", logic->getUserId())
        .overlay(this)
        .send(this, &TaskScene::clearMapResult);
}

// Gives send a receiver for the answer; navigation does not depend on the result.
void TaskScene::clearMapResult(WebAnswer&) {}

// A non-zero "goto" attribute names a campaign level and takes precedence over "special". gotoMap
// calls clearMap itself once its checks have passed, so a refused level leaves the current map
// alone; the special route calls it here, before the target is known. An unknown quest does
// nothing.
void TaskScene::gotoTask(int questId) {
    const TiXmlElement* quest = GameRes::resFindQuest(questId);
    if (!quest) return;
    int mapId = xml::intOr(quest, "goto", 0);
    if (mapId != 0) {
        gotoMap(mapId);
        return;
    }
    clearMap();
    gotoSpecial(questId, xml::intOr(quest, "special", 0));
}

void TaskScene::gotoMap(int mapId) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The id packs difficulty, scene and level as decimal digits: 20305 is difficulty 2, scene 3,
    // level 5.
    int difficulty = mapId / 10000;
    int scene = (mapId % 10000) / 100;
    int level = mapId % 100;
    // A template naming no campaign level cannot be reached.
    if (difficulty < 1 || difficulty > kLastDifficulty || scene < 1 || scene > kLastScene) {
        showMessage("EnterMapError4", this);
        return;
    }
    const SceneRecord& record = logic->getSceneRecord();
    // Progress is kept separately for each difficulty, in the same packed form as a map id.
    int finished = 0;
    if (difficulty == 1) finished = record.m_normalFinished;
    if (difficulty == 2) finished = record.m_hardFinished;
    if (difficulty == 3) finished = record.m_elitFinished;
    int finishedScene = (finished % 10000) / 100;
    int finishedLevel = finished % 100;
    // A level is open if it lies in an earlier scene than the last finished one, or in the same
    // scene no more than one level past it. For 20305, a record of 20304 passes because 4 + 1 is
    // not below 5, while 20303 is refused with 3 + 1 below 5. A record still in scene 2 is refused
    // as well.
    if (finishedScene < scene || (finishedScene == scene && finishedLevel + 1 < level)) {
        showMessage("EnterMapError4", this);
        return;
    }
    clearMap();
    logic->m_scene = scene;
    logic->m_difficulty = difficulty;
    LevelSelectScene* levels = LevelSelectScene::Load();
    engine::Scene* next = screenScene(levels);
    if (levels) levels->selectScene(difficulty, scene, level);
    replaceWith(next);
}

// The quest ids listed first have fixed targets, and their "special" value is ignored. Other
// quests are sent by "special", where several values can share a screen; a value not listed leaves
// the player here. Initial pages and tabs are set before the target's scene() call, so that they
// are in place when the screen is built.
void TaskScene::gotoSpecial(int questId, int special) {
    switch (questId) {
        case 10001:
            replaceWith(PvPScene::scene());
            return;
        case 10002:
            // Shown on top of this screen, so there is no scene change.
            PvP::onSetPvP(this, true);
            return;
        case 10003:
            // The menu made for its draw page pushes that page itself.
            CardMenuScene::setInitialPage(kDrawPage);
            CardMenuScene::scene();
            return;
        case 10004:
            showDayly(kDigGold);
            return;
        case 10007:
            CardMenuScene::setInitialPage(kEvolvePage);
            replaceWith(CardMenuScene::scene());
            return;
        default:
            break;
    }
    switch (special) {
        case 1:
            replaceWith(CardMenuScene::scene());
            break;
        case 3:
            replaceWith(SkillScene::scene());
            break;
        case 4:
        case 5:
        case 11:
            replaceWith(EquipmentScene::scene());
            break;
        case 7:
            replaceWith(PvPScene::scene());
            break;
        case 8:
            replaceWith(ShopScene::scene());
            break;
        case 9:
            replaceWith(SpirePreScene::scene());
            break;
        case 10:
            replaceWith(ActScene::scene());
            break;
        case 12:
            showDayly(kBuyEnergy);
            break;
        case 13:
            ShopScene::setDisplayType(kRuneTab);
            replaceWith(ShopScene::scene());
            break;
        case 14:
            CardMenuScene::setInitialPage(kLevelUpPage);
            replaceWith(CardMenuScene::scene());
            break;
        case 15:
            replaceWith(CultivateScene::scene());
            break;
        default:
            break;
    }
}

void TaskScene::showDayly(int daylyId) {
    std::shared_ptr<ClientLogic> logic = DC();
    const std::shared_ptr<DaylyManager>& daylys = logic ? logic->getDaylyManager() : nullptr;
    if (!daylys) return;
    for (const std::shared_ptr<DaylyData>& entry : daylys->m_daylys) {
        if (!entry || entry->m_id != daylyId) continue;
        // The entry is shown on the main screen, not here: the hub replaces this scene first, and
        // its child tagged MainScene::kTag becomes the parent. An id without an entry changes
        // nothing.
        engine::Scene* hub = MainScene::scene();
        replaceWith(hub);
        daylys->ShowDayly(entry, hub->getChildByTag(MainScene::kTag));
    }
}

// ---- Reward claim ----

void TaskScene::finishTask(int questId) {
    // Cleared before any check, so a claim that is refused here cannot leave an older quest id
    // behind for removeLocalQuestSubItem.
    m_claimedQuest = -1;
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (!logic || !role) return;
    int items = 0;
    int cards = 0;
    if (const TiXmlElement* quest = GameRes::resFindQuest(questId)) {
        const TiXmlElement* rewards = quest->FirstChildElement("rewards");
        for (const TiXmlElement* reward = rewards ? rewards->FirstChildElement("reward") : nullptr; reward;
             reward = reward->NextSiblingElement("reward")) {
            int kind = xml::intOr(reward, "RewardType", 0);
            int party = xml::intOr(reward, "RewardClass", 0);
            // Rewards meant for another party will not be received, so they must not count towards
            // the space needed.
            if (party != 0 && party != role->m_party) continue;
            // The comparison adds 1 or 0, so a reward entry counts as one slot whatever its
            // quantity.
            items += kind == kRewardItem;
            cards += kind == kRewardCard;
        }
    }
    int held = role->m_items ? role->m_items->GetRegularItemSize() : 0;
    // Room is checked before the request, so a claim that would not fit is never sent. An unknown
    // quest id counts no rewards and leaves the decision to the server.
    if (ItemScene::getItemAvailableSlot() - held < items) {
        showMessage("TaskDoneError3", this);
        return;
    }
    const std::shared_ptr<CardManager>& collection = logic->GetCardManager();
    int cardsHeld = collection ? static_cast<int>(collection->getCards().size()) : 0;
    // With an extension of 10 and 58 cards held, 50 + 10 - 58 leaves 2 places, so a quest giving 3
    // cards is refused and one giving 2 goes through.
    if (kBaseCards + logic->getBagExtend() - cardsHeld < cards) {
        showMessage("TaskDoneError4", this);
        return;
    }
    // Remembered until the reply arrives, because removeLocalQuestSubItem works from this id.
    m_claimedQuest = questId;
    WebRequest(WebRequest::Host::Game, kService, "getquestReward")
        .field("uid", logic->getUserId())
        .field("questid", questId)
        .overlay(this)
        .send(this, &TaskScene::onGetTaskRewardResult);
}

void TaskScene::onGetTaskRewardResult(WebAnswer& answer) {
    if (!answer.readable()) return;
    const TiXmlElement* result = answer.result("GetQuestRewardResult");
    const TiXmlElement* code = result ? result->FirstChildElement("result") : nullptr;
    // A reply without a code is treated as neither an error nor a grant, so no reward is applied
    // for it.
    if (WebAnswer::hasText(code)) {
        int value = WebAnswer::number(code);
        if (value == -1 || value == 1 || value == 2) {
            // The code becomes part of the text key: 2 gives "TaskDoneError2" and -1 gives
            // "TaskDoneError-1". Codes not handled here show no message.
            MessageBox2::onSetMessage(uiText("TaskDoneError" + std::to_string(value)), this, false, "",
                                      nullptr);
        } else if (value == kRewardGranted) {
            std::shared_ptr<ClientLogic> logic = DC();
            std::shared_ptr<Role> role = localRole();
            TiXmlDocument quests;
            if (const TiXmlElement* root = WebAnswer::nested(result, "quests", quests)) {
                if (logic && role) logic->fillQuestData(role, root);
                // Uses up the collected items before the list is redrawn, so that updateQuest
                // works from the reduced stock.
                removeLocalQuestSubItem();
                updateQuest();
            }
            // updateQuest has already drawn the milestones with the old score, so they are drawn
            // again when the reply carries a new one. A missing or malformed value keeps the
            // score.
            if (wholeNumber(result->FirstChildElement("questScore"), m_questScore)) setTaskScoreView();
            if (const TiXmlElement* rewards = result->FirstChildElement("m_rewards")) {
                engine::Audio::getInstance()->playEffect(kRewardSound);
                showDoneText();
                // Without a role the party is 0, which lets through just the rewards open to
                // everyone.
                int party = role ? role->m_party : 0;
                for (const TiXmlElement* element = rewards->FirstChildElement("Reward"); element;
                     element = element->NextSiblingElement("Reward")) {
                    auto reward = std::make_shared<Reward>();
                    reward->fromXml(element);
                    if (!forRole(*reward, party)) continue;
                    // The reward is applied to the local data before it is displayed. Types
                    // without a case below, such as experience, are still applied here but bring
                    // up no reward display.
                    if (logic) logic->getRewardUpdate(reward);
                    switch (reward->m_type) {
                        case kRewardGold:
                            RewardItem::onSetRewardGold(this, reward, false);
                            break;
                        case kRewardItem:
                            RewardItem::onSetRewardItem(this, reward, true);
                            break;
                        case kRewardCard:
                            RewardItem::onSetRewardCard(this, reward, true);
                            break;
                        case kRewardDiamonds:
                            RewardItem::onSetRewardDiamond(this, reward, true);
                            break;
                        default:
                            break;
                    }
                }
                // The labels were last drawn before the rewards were applied, so they are read
                // from the role once more.
                updateMoney();
            }
        }
    }
    answer.closeOverlay(true);
    checkTutorialAfterClaim();
}

void TaskScene::showDoneText() {
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    FloatingGainText::show(this, uiText("TaskDone"), engine::Point(window.width / 2, window.height / 2));
}

// Takes the items handed in for a collecting quest out of the local bag. The conditions come from
// today's quests, looked up by the remembered id; a quest not found there removes nothing. A
// condition with target 501 and progress 3 takes away 3 pieces of item 501.
void TaskScene::removeLocalQuestSubItem() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<Role> role = localRole();
    if (m_claimedQuest > 0 && logic && role && role->m_items) {
        const auto& today = logic->getTodaySceneQuests();
        auto quest = today.find(m_claimedQuest);
        if (quest != today.end() && quest->second) {
            // An item-collecting condition keeps the item in its target and
            // the pieces in its progress.
            for (const std::shared_ptr<SubTask>& condition : quest->second->m_subtasks) {
                if (condition && condition->m_kind == kGetItemKind)
                    role->m_items->reduceItem(condition->m_target, condition->m_progress);
            }
        }
    }
    // Forgets the id so that a second call cannot take the items twice.
    m_claimedQuest = -1;
}

// ---- Tutorial ----

void TaskScene::checkTutorialAfterLoad() {
    if (Tutorial::getTutorialStep() != 80) return;
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    bool started = false;
    for (const std::shared_ptr<Task>& quest : role->m_tasks) {
        // Quests with ids beyond 99 in either direction have no say in this tutorial step.
        if (!quest || quest->m_id < -99 || quest->m_id > 99) continue;
        // A quest up to 30 ends the check at once, so the closing call below is not reached.
        if (quest->m_id <= 30) return;
        Tutorial::onSetTutorial(this, 81);
        started = true;
    }
    // Reached with no qualifying quest at all, in which case the tutorial moves on as well.
    if (!started) Tutorial::onSetTutorial(this, 81);
}

// Moves on once the claim has brought the follow-up quest: step 69 waits for one from 21 to 99,
// step 80 for one from 31 to 99. It also runs after a failed claim, where the quests held decide
// in the same way.
void TaskScene::checkTutorialAfterClaim() {
    std::shared_ptr<Role> role = localRole();
    if (!role) return;
    int step = Tutorial::getTutorialStep();
    if (step == 69 && holdsQuestBetween(*role, 21, 99)) Tutorial::onSetTutorial(this, 70);
    if (step == 80 && holdsQuestBetween(*role, 31, 99)) Tutorial::onSetTutorial(this, 81);
}

// ---- Layout ----

void TaskScene::createBar() {
    engine::Sprite* fill = engine::Sprite::create();
    PopupSupport::showFrame(fill, kBarFrame);
    m_bar = engine::ProgressTimer::create(fill);
    m_bar->setType(engine::ProgressTimerType::Bar);
    m_bar->setAnchorPoint(engine::Point(0, 0));
    // The rate lets the bar change in width alone, and the midpoint's x of 0 fixes its left edge,
    // so it fills from left to right.
    m_bar->setBarChangeRate(engine::Point(1, 0));
    m_bar->setMidpoint(engine::Point(0, 0.5f));
    if (m_sprTaskScore) m_sprTaskScore->addChild(m_bar.get());
}

bool TaskScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    for (int k = 1; k <= kMilestones; ++k) {
        // The layout numbers the chests from 1 and the array from 0, so "btnTaskScore1" goes into
        // slot 0.
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("btnTaskScore" + std::to_string(k)).c_str(),
                           m_btnTaskScore[static_cast<size_t>(k - 1)]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemTask1", m_menuItemTask1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "menuItemTask2", m_menuItemTask2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskMenuItem1", m_taskMenuItem1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskMenuItem2", m_taskMenuItem2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "lbbmTitle", m_lbbmTitle);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labEnergy", m_labEnergy);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labGold", m_labGold);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDiamond", m_labDiamond);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "taskView", m_taskView);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprTaskScore", m_sprTaskScore);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnClose", m_btnClose);
    return false;
}

// The layout names its handlers as text, so these strings have to match it exactly. An unknown
// name gives an empty selector. Menu items are resolved separately below.
engine::Selector<engine::Ref*> TaskScene::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    if (selectorName == "onClose") return engine::selector(this, &TaskScene::onClose);
    if (selectorName == "onTaskScore") return engine::selector(this, &TaskScene::onTaskScore);
    return {};
}

engine::Selector<engine::Ref*> TaskScene::resolveMenuItemSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onSelectTask") return engine::selector(this, &TaskScene::onSelectTask);
    return {};
}

// By now assignMember has bound the nodes, so captions and the first tab's selected look can be
// set. The list itself stays unfilled until getUserQuestResult handles the reply.
void TaskScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    if (m_taskMenuItem1) m_taskMenuItem1->setString(uiText("Task1"));
    if (m_taskMenuItem2) m_taskMenuItem2->setString(uiText("Task2"));
    if (m_lbbmTitle) m_lbbmTitle->setString(uiText("Task3"));
    if (m_taskMenuItem1) m_taskMenuItem1->setOpacity(255);
    if (m_taskMenuItem2) m_taskMenuItem2->setOpacity(kUnselectedOpacity);
    if (m_menuItemTask1) m_menuItemTask1->selected();
    if (m_menuItemTask2) m_menuItemTask2->unselected();
    if (m_taskView) m_taskView->setTouchPriority(kListPriority);

    if (std::shared_ptr<ClientLogic> logic = DC()) {
        WebRequest(WebRequest::Host::Game, kService, "getUserQuest")
            .field("uid", logic->getUserId())
            .overlay(this)
            .send(this, &TaskScene::getUserQuestResult);
    }
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    m_claimedQuest = -1;

    // One card popup is created hidden and shared by the reward tiles, which reach it through
    // getDetailPopup. It is centred on the screen, and its OK button is switched off here.
    m_detail = CardInfo::Load();
    if (m_detail) {
        m_detail->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(m_detail.get());
        m_detail->setVisible(false);
        m_detail->SetShowType(1);
        if (m_detail->getBtnOk()) m_detail->getBtnOk()->setEnabled(false);
    }
    // The fill is attached to m_sprTaskScore, so this has to come after the members are bound.
    // Until it has run, setTaskScoreView skips the bar.
    createBar();
}
