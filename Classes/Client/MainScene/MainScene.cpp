/*
 * Runs the hub screen: the map with its scene buttons, the foldable ring of menu buttons, the
 * chat, the notice and the popups. The layout reader binds nodes through assignMember and button
 * handlers through resolveControlSelector, then onNodeLoaded sets the starting state and onEnter
 * refreshes the hub on each show. Progress comes from the shared ClientLogic, whose finished map
 * ids decide which scenes are open and where the quick enter leads. Handlers reach other screens
 * mostly through pushScreen and popups through addPopup, both of which close the notice first. The
 * fold and unfold moves rely on stretchMembers and m_stretchPositions keeping the same order.
 */
#include "Client/MainScene/MainScene.h"

#include <tinyxml.h>

#include <memory>

#include "Battle/Role.h"
#include "Client/ActScene/ActScene.h"
#include "Client/AvengeScene/Avenge.h"
#include "Client/BattleScene/CreatureCard.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/CardMenu/CardInfo.h"
#include "Client/CardMenu/CardMenuScene.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/Chat.h"
#include "Client/CommonUI/ChatSingle.h"
#include "Client/CommonUI/ChatView.h"
#include "Client/CommonUI/Config.h"
#include "Client/CommonUI/ConfigScr.h"
#include "Client/CommonUI/DiffcultyChose.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/FirstRecharge.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/OperationNotice.h"
#include "Client/CommonUI/PopupSupport.h"
#include "Client/CommonUI/Present.h"
#include "Client/CommonUI/RoleInfoView.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/CommonUI/UrlOpener.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/CultivateScene/CultivateScene.h"
#include "Client/ActivityScene/ActivityScene.h"
#include "Client/EquipmentScene/EquipmentScene.h"
#include "Client/GameAnimationManager.h"
#include "Client/ItemScene/ItemScene.h"
#include "Client/LevelSelect/LevelScene.h"
#include "Client/LevelSelect/LevelSelectScene.h"
#include "Client/LoginScene/NewRegisterLogin.h"
#include "Client/PvPScene/PvPScene.h"
#include "Client/ScreenScene.h"
#include "Client/ServerInfo.h"
#include "Client/ShopScene/ShopScene.h"
#include "Client/SpireScene/SpirePreScene.h"
#include "Client/TaskScene/TaskScene.h"
#include "Client/WebRequest.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/GameRes.h"
#include "Model/ItemManager.h"
#include "Model/XmlRead.h"
#include "platform/actions/CallFunc.h"
#include "platform/actions/MoveTo.h"
#include "platform/actions/RepeatForever.h"
#include "platform/actions/Sequence.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/layout/SpriteLoader.h"
#include "platform/nodes/Scene.h"
#include "platform/textures/SpriteFrameCache.h"

using engine::ControlButton;
using engine::ControlState;
using engine::Node;
using engine::Point;

namespace {

constexpr const char* kSource = "Classes/Client/MainScene/MainScene";
constexpr int kDifficulties = 3;
constexpr int kCardCapacity = 50;
constexpr int kDrawPage = 5;
constexpr int kRoleDetailShowType = 2;
constexpr int kLevelsPerScene = 10;
// The difficulty button and the scene markers by difficulty 1-3.
constexpr const char* kDifficultyIcons[kDifficulties] = {"Icon/putong.png", "Icon/emeng.png",
                                                         "Icon/diyu.png"};
constexpr const char* kSceneMarkers[kDifficulties] = {"dt_gkd_1.png", "dt_gkd_2.png", "dt_gkd_3.png"};
constexpr const char* kCompassOpen = "ui/commonui/n_luopank.png";
constexpr const char* kCompassClosed = "ui/commonui/n_luopan.png";
constexpr const char* kCompassDisabled = "ui/commonui/n_luopana.png";
constexpr const char* kQuickEnterPicture = "scene/sceneXiaoTu_";

// Without the client logic no screen counts as open, so the handlers that ask do not block on it.
bool isOpen(ClientLogic::Screen screen) {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic && logic->isScreenOpen(screen);
}

// The value is read as a map id, such as 10204 for difficulty 1, scene 2, level 4; 0 means nothing
// is finished at that difficulty.
int finishedOf(int difficulty) {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getSceneRecord().getFinished(difficulty) : 0;
}

void setFrameForAllStates(ControlButton* button, const char* picture) {
    // A picture that is not found leaves the button with its old frames in each state.
    engine::SpriteFrame* frame = findFrame(picture);
    if (!button || !frame) return;
    for (ControlState state :
         {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled, ControlState::Selected})
        button->setBackgroundSpriteFrameForState(frame, state);
}

}  // namespace

const Point MainScene::kCloudStart(480, 320);
const Point MainScene::kCloudEnd(1440, 320);
const Point MainScene::kChatOpenPosition(383, 320);

MainScene* MainScene::create() {
    return engine::create<MainScene>();
}

MainScene* MainScene::Load() {
    // These classes are registered before the layout is read, so the reader can build nodes of
    // them when the layout names them.
    engine::registerClass<CardInfo, engine::LayerLoader>("CardInfo");
    engine::registerClass<Chat, engine::SpriteLoader>("Chat");
    engine::registerClass<ChatView, engine::LayerLoader>("ChatView");
    engine::registerClass<ChatSingle, engine::SpriteLoader>("ChatSingle");
    engine::registerClass<ConfigScr, engine::LayerLoader>("ConfigScr");
    MainScene* hub = engine::LayoutReader::read<MainScene>("main");
    if (hub) hub->setTag(kTag);
    return hub;
}

engine::Scene* MainScene::scene() {
    return screenScene(Load());
}

bool MainScene::init() {
    if (!engine::Layer::init()) return false;
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    return true;
}

void MainScene::onNodeLoaded(Node*, engine::NodeLoader*) {
    // The two clouds share one path and differ only in their speed.
    for (const auto& [cloud, seconds] : {std::make_pair(m_sprCloud1.get(), kCloud1Seconds),
                                         std::make_pair(m_sprCloud2.get(), kCloud2Seconds)}) {
        if (!cloud) continue;
        // The move of 0 seconds jumps the cloud back to the start between passes. The first pass
        // begins where the layout placed the cloud, not at kCloudStart.
        cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveTo::create(seconds, kCloudEnd), engine::MoveTo::create(0, kCloudStart))));
    }
    // The chat waits hidden at its closed position, with its edit box created but switched off,
    // until onChatView slides it in.
    if (m_chat) {
        m_chat->createChatEdtBox();
        m_chat->setChatEdtBox(false);
        m_chat->setVisible(false);
        m_chat->setPosition(Chat::kClosedPosition);
    }
    // The scenes start locked and their paths hidden; updateSceneInfo opens the reached ones when
    // the hub enters.
    for (int i = 0; i < kScenes; ++i) {
        if (m_scene[i]) m_scene[i]->setEnabled(false);
        PopupSupport::show(m_lujing[i], false);
    }
    setKeypadEnabled(true);

    std::shared_ptr<ClientLogic> logic = DC();
    // Asked for here without setting m_noticeAsked, so the answer fills the notice but does not
    // open it as a tap on the notice button would.
    if (logic && !logic->isNoticeShown()) GetOperationNotice();
    if (logic) logic->getUserEnegy();
    PopupSupport::show(m_sprNotice, false);
    std::shared_ptr<ServerInfo> server = logic ? logic->getCurrentServerInfo() : nullptr;
    if (server && server->appstoreCheck != 0) PopupSupport::show(m_btnPresentView, false);
    // The login bonus comes before the notice is up, so it does not close it.
    if (logic && logic->isNewRegister()) {
        // The flag is cleared before the popup is loaded, so building the hub again does not show
        // the bonus a second time.
        logic->setNewRegister(false);
        if (NewRegisterLogin* bonus = NewRegisterLogin::Load()) addChild(bonus);
    }
    setStrechState(true);
    showButton(m_btnCustomerSer, !customerLink().empty());
    // The unfolded places are stored in the order of stretchMembers. An unbound member still gets
    // an empty point, so index i means the same member in both lists.
    for (Node* member : stretchMembers())
        m_stretchPositions.push_back(member ? member->getPosition() : Point());
}

void MainScene::onEnter() {
    engine::Layer::onEnter();
    // A dot left from the last show may be stale: the first frame decides.
    m_activityDot = false;
    clearAttention(kActivityDot);
    // The sheet is added before updateSceneInfo looks up its frames, and onExit removes it, so the
    // hub holds it only while shown.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMapSheet);
    // Done on each entry and not just at load, because progress and difficulty may have changed
    // while another screen was on top.
    updateSceneInfo();
    GetDaylyData();
    std::shared_ptr<ClientLogic> logic = DC();
    if (logic) logic->changeBGM(kMusic);
    showSkillDot();
    sendPolls();
    moveTutorialOnShow();
    if (logic) logic->clearUnuseRes();
    scheduleUpdate();
}

void MainScene::onExit() {
    // Undoes onEnter: the frame updates stop before the map's frames are taken away.
    unscheduleUpdate();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kMapSheet);
    engine::Layer::onExit();
}

void MainScene::updateSceneInfo() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    int difficulty = logic->m_difficulty;
    // A difficulty outside 1 to 3 has no icon or marker, so the pictures stay as they are instead
    // of reading past the arrays.
    if (difficulty >= 1 && difficulty <= kDifficulties) {
        setFrameForAllStates(m_btnDiffView.get(), kDifficultyIcons[difficulty - 1]);
        for (const auto& marker : m_sprScene)
            PopupSupport::showFrame(marker.get(), kSceneMarkers[difficulty - 1]);
    }
    int cleared = clearedScenes();
    for (int i = 0; i < kScenes; ++i) {
        // The scene after the last cleared one is open as well. With two cleared, indexes 0 to 2
        // are open, which are scenes 1 to 3; with none cleared, scene 1 alone is.
        bool open = i <= cleared;
        if (m_scene[i]) m_scene[i]->setEnabled(open);
        PopupSupport::show(m_lujing[i], open);
        PopupSupport::show(m_sprScene[i], open);
        PopupSupport::show(m_sprSceneName[i], open);
        GameAnimationManager::HideLightEffect(m_scene[i].get());
    }
    refreshQuickEnterTile();
    // The value 2 takes the button away; other values leave it as it is.
    if (logic->getFstRecharge() == 2) showButton(m_btnFirstRecharge, false);
    checkTutorialFunc();
    moveTutorialOnMap(cleared);
}

// Counts the scenes finished to their last level at the current difficulty. With 10305 finished,
// 305 is left without the difficulty, and level 5 of 10 means scene 3 is still under way, so the
// result is 2. With 10310 the result is 3.
int MainScene::clearedScenes() const {
    std::shared_ptr<ClientLogic> logic = DC();
    int within = logic ? finishedOf(logic->m_difficulty) % 10000 : 0;
    if (within == 0) return 0;
    return within % 100 >= kLevelsPerScene ? within / 100 : within / 100 - 1;
}

// Gives the map id the quick enter goes to, the level after the last finished one, or 0 without
// the client logic or a difficulty. onQuickEnter and the tile both use it, so the picture shown
// and the map entered agree.
int MainScene::quickEnterTarget() const {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return 0;
    // Although the method is const, this writes to the shared client logic: a difficulty above 3
    // falls back to 1 for the rest of the game too.
    if (logic->m_difficulty > kDifficulties) logic->m_difficulty = 1;
    int difficulty = logic->m_difficulty;
    if (difficulty < 1) return 0;
    int finished = finishedOf(difficulty);
    int base = difficulty * 10000;
    // Nothing finished leads to the first level, 10101 at difficulty 1.
    if (finished == 0) return base + 101;
    // Within a scene the next level is one id further: 10204 leads to 10205.
    if (finished % 100 < kLevelsPerScene) return finished + 1;
    int scene = (finished % 10000) / 100;
    // With the last scene finished there is nothing beyond, so the target stays on its last level.
    // Otherwise the next scene begins: 10210 leads to 10301.
    if (scene >= kScenes) return base + kScenes * 100 + kLevelsPerScene;
    return base + (scene + 1) * 100 + 1;
}

void MainScene::refreshQuickEnterTile() {
    int target = quickEnterTarget();
    int scene = (target % 10000) / 100;
    int level = target % 100;
    // Target 10301 looks for "scene/sceneXiaoTu_3.png" and labels the tile "3-1". When the picture
    // is not found, the old one stays while the label still changes.
    engine::Texture2D* picture = findTexture2D(kQuickEnterPicture + std::to_string(scene) + ".png");
    if (m_sprQuickEnter && picture) m_sprQuickEnter->setTexture(picture);
    if (m_labBMLevelName) m_labBMLevelName->setString(std::to_string(scene) + "-" + std::to_string(level));
}

void MainScene::ReleasePresentPage() {
    if (!m_present) return;
    m_present->removeFromParentAndCleanup(true);
    m_present = nullptr;
}

void MainScene::ReleaseDiffcultyChose() {
    if (!m_diffcultyChose) return;
    m_diffcultyChose->removeFromParentAndCleanup(true);
    // Cleared after the removal, so a second call does nothing and the next tap on the difficulty
    // button opens a new chooser instead of closing an old one.
    m_diffcultyChose = nullptr;
}

void MainScene::removeChildCallBack(Node*, void* child) {
    // The caller must have passed the pointer as a Node*, because a cast from void* cannot adjust
    // the address of another base class.
    Node* node = static_cast<Node*>(child);
    // The parent is checked because the node may already have been taken off or moved elsewhere by
    // the time the callback runs.
    if (node && node->getParent() == this) removeChild(node, true);
}

void MainScene::keyBackClicked() {
    closeNotice();
    ExitBox::onSetExit(this, true);
}

void MainScene::GetOperationNotice() {
    WebRequest(WebRequest::Host::Game, kGameService, "GetOperationNotice")
        .send(this, &MainScene::GetOperationNoticeResult);
}

void MainScene::GetOperationNoticeResult(WebAnswer& answer) {
    bool asked = m_noticeAsked;
    // Taken and cleared before the checks, so a failed answer does not leave the flag set for a
    // later request.
    m_noticeAsked = false;
    if (answer.failed() || !answer.root() || !m_sprNotice) return;
    // Only a notice the player asked for is opened. One asked for at load, or one whose wait was
    // ended by closeNotice, just gets its new content.
    if (asked) m_sprNotice->setNoticeClose(false);
    m_sprNotice->SetNotice(answer.document(), "");
}

// The quick enter: the checks in order, then the map entry.
void MainScene::onQuickEnter(engine::Ref*) {
    PopupSupport::playButtonSound();
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    std::shared_ptr<Role> role = ownRole();
    // Without a role or its items the count is 0, so missing data by itself does not make the bag
    // look full.
    int items = role && role->m_items ? role->m_items->GetRegularItemSize() : 0;
    if (items >= ItemScene::getItemAvailableSlot()) {
        showMessage(GameRes::resGetUIMessage("EnterMapError2", true));
        return;
    }
    const std::shared_ptr<CardManager>& cards = logic->GetCardManager();
    int owned = cards ? static_cast<int>(cards->getCards().size()) : 0;
    // The limit is 50 cards plus the bought or granted extension: with an extension of 10, the
    // 60th owned card blocks the entry.
    if (owned >= kCardCapacity + logic->getBagExtend()) {
        showMessage(GameRes::resGetUIMessage("EnterMapError3", true));
        return;
    }
    int target = quickEnterTarget();
    // A target without a level record stops here without a message, while checkMinRank shows its
    // own when the level is too low.
    if (!GameRes::resFindLevelMinRankData(target) || !checkMinRank(target)) return;
    // Kept for the answer, which brings only the number of steps and not the map it belongs to.
    m_quickEnterMapId = target;
    WebRequest(WebRequest::Host::Game, kGameService, "userEnterMap")
        .field("uid", logic->getUserId())
        .field("diff", logic->m_difficulty)
        .field("mapid", target)
        .overlay(this)
        .send(this, &MainScene::onQuickEnterResult);
}

void MainScene::onQuickEnterResult(WebAnswer& answer) {
    if (answer.failed()) return;
    if (!answer.root()) {
        answer.closeOverlay(false);
        return;
    }
    answer.closeOverlay(true);
    if (!answer.hasRootText()) return;
    int steps = answer.rootInt();
    int mapId = m_quickEnterMapId;
    m_quickEnterMapId = 0;
    // A root value below 1 is a refused entry; the pending id has been cleared by then, so the
    // next try starts afresh.
    if (steps < 1) {
        showMessage(GameRes::resGetUIMessage("EnterMapError", true));
        return;
    }
    int level = mapId % 100;
    std::shared_ptr<ClientLogic> logic = DC();
    // The player may have left the hub while the request was under way. The check comes before the
    // writes, so a late answer changes neither the chosen level nor the running scene.
    if (level == 0 || !logic || !isRunning()) return;
    logic->getSceneRecord().m_totalStep = steps;
    // Map 20307 gives scene 3 and level 7. The difficulty is not written, as the target was built
    // from the current one.
    logic->m_scene = (mapId % 10000) / 100;
    logic->m_level = level;
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(kLevelFadeSeconds, LevelScene::scene()));
}

bool MainScene::checkMinRank(int mapId) {
    const TiXmlElement* record = GameRes::resFindLevelMinRankData(mapId);
    // A map without a record, or a record without a "minRank", asks for level 0 and so lets the
    // player in.
    int minimum = record ? xml::intOr(record, "minRank", 0) : 0;
    std::shared_ptr<Role> role = ownRole();
    // A missing role counts as level 0 and passes only where no minimum is set.
    if ((role ? role->getLevel() : 0) >= minimum) return true;
    showMessage(GameRes::resGetUIMessage("LevelMinRank", true) + std::to_string(minimum));
    return false;
}

void MainScene::onEnterScene(engine::Ref* sender) {
    PopupSupport::playButtonSound();
    Node* button = dynamic_cast<Node*>(sender);
    std::shared_ptr<ClientLogic> logic = DC();
    // The scene buttons share this handler, and the button's tag carries the scene number; a tag
    // of 0 is ignored.
    int scene = button ? button->getTag() : 0;
    if (scene == 0 || !logic) return;
    int difficulty = logic->m_difficulty;
    // The scene is judged by its first level: scene 3 at difficulty 2 checks map 20301.
    if (!checkMinRank(difficulty * 10000 + scene * 100 + 1)) return;
    logic->m_scene = scene;
    LevelSelectScene* selection = LevelSelectScene::Load();
    if (!selection) return;
    selection->selectScene(difficulty, scene, 0);
    // The hub is replaced here, not kept beneath as pushScreen does, so coming back from the level
    // selection needs a hub built anew.
    engine::Director::getInstance()->replaceScene(screenScene(selection));
}

void MainScene::onSkillView(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The test keeps a second quick tap from stacking another copy of the same screen. The
    // handlers below that push a screen follow the same pattern.
    if (!isOpen(ClientLogic::Screen::Skill)) pushScreen(SkillScene::scene());
}

void MainScene::onItemView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Item)) pushScreen(ItemScene::scene());
}

void MainScene::onTaskView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Task)) pushScreen(TaskScene::scene());
}

void MainScene::onEquipmentView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Equipment)) pushScreen(EquipmentScene::scene());
}

void MainScene::onCardMenuView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::CardMenu)) pushScreen(CardMenuScene::scene());
}

void MainScene::onBattleView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Duel)) pushScreen(PvPScene::scene());
}

void MainScene::onCreateRoleView(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    // Tested before the sound, so a tap while the role unlock is 0 stays silent.
    if (!logic || isOpen(ClientLogic::Screen::RoleClass) || logic->getRoleUnlock() == 0) return;
    PopupSupport::playButtonSound();
    pushScreen(CreateRoleScene::scene());
}

void MainScene::onShopView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Shop)) pushScreen(ShopScene::scene());
}

// The card menu built for its draw page shows that page by itself.
void MainScene::onGotoCashapon(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (isOpen(ClientLogic::Screen::CardMenu)) return;
    // Called directly, because this handler does not go through pushScreen, which would close the
    // notice.
    closeNotice();
    CardMenuScene::setInitialPage(kDrawPage);
    CardMenuScene::scene();
}

void MainScene::onOpenAvenge(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Revenge)) pushScreen(Avenge::scene());
}

void MainScene::onCultivateView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::Training)) pushScreen(CultivateScene::scene());
}

void MainScene::onSpireView(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (!isOpen(ClientLogic::Screen::SpireEntry)) pushScreen(SpirePreScene::scene());
}

void MainScene::onSceneAct(engine::Ref*) {
    if (isOpen(ClientLogic::Screen::EventMap)) return;
    PopupSupport::playButtonSound();
    pushScreen(ActScene::scene());
}

void MainScene::onActivity(engine::Ref*) {
    PopupSupport::playButtonSound();
    if (ActivityScene* activity = ActivityScene::Load()) addPopup(activity);
}

void MainScene::onPresentView(engine::Ref*) {
    PopupSupport::playButtonSound();
    Present* present = Present::Load();
    if (!present) return;
    // The popup learns its hub and the hub keeps the popup, so that ReleasePresentPage can take it
    // down later.
    present->setOwner(this);
    m_present = present;
    addPopup(present);
}

void MainScene::onFirstRechargeView(engine::Ref*) {
    if (FirstRecharge* offer = FirstRecharge::Load()) addPopup(offer);
}

void MainScene::onConfigView(engine::Ref*) {
    Config* config = Config::Load();
    if (!config) return;
    addPopup(config, kPopupZOrder);
    config->setConfig();
}

void MainScene::onDiffView(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The button works as a switch: a tap while the chooser is up closes it again.
    if (m_diffcultyChose) {
        ReleaseDiffcultyChose();
        return;
    }
    DiffcultyChose* chooser = DiffcultyChose::Load();
    if (!chooser) return;
    chooser->setOwner(this);
    m_diffcultyChose = chooser;
    addPopup(chooser);
    // Opening the chooser is what step 90 waits for, so the tutorial moves on only after the
    // chooser is on the hub.
    if (Tutorial::getTutorialStep() == 90) startTutorial(91);
}

// The link comes from the server list: only a web link leaves the game.
void MainScene::onOpenCustomerSer(engine::Ref*) {
    PopupSupport::playButtonSound();
    std::string link = customerLink();
    if (!link.empty()) UrlOpener::openIfWebLink(link);
}

void MainScene::onNoticeView(engine::Ref*) {
    PopupSupport::playButtonSound();
    // Set before the request goes out, so the answer knows that the player wants the notice
    // opened.
    m_noticeAsked = true;
    GetOperationNotice();
}

void MainScene::onChatView(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The chat turns visible as soon as it starts to slide, so this also ignores taps made during
    // the slide.
    if (!m_chat || m_chat->isVisible()) return;
    closeNotice();
    m_chat->setVisible(true);
    // The tab is chosen only after the slide has ended, through the callback at the end of the
    // sequence.
    m_chat->runAction(engine::Sequence::create(engine::MoveTo::create(kChatSlideSeconds, kChatOpenPosition),
                                               engine::CallFunc::create(this, &MainScene::onChatArrived)));
}

void MainScene::onChatArrived() {
    if (!m_chat) return;
    if (engine::MenuItem* chatTab = m_chat->getMenuItem1()) m_chat->setCurrentMenu(chatTab->getTag());
    m_chat->onSelectMenuEx();
}

void MainScene::onRoleInfoView(engine::Ref*) {
    std::shared_ptr<Role> role = ownRole();
    if (!role) return;
    if (!m_roleCard) m_roleCard = CreatureCard::Load();
    if (!m_roleCard) return;
    // The card is built once but filled on each tap, so it shows the role as it stands now.
    m_roleCard->initCreature(role, nullptr, false);
    // The detail view is also built once and then reused; its place, show type and disabled
    // confirm button are set up only this first time.
    if (!m_cardInfo) {
        m_cardInfo = CardInfo::Load();
        if (!m_cardInfo) return;
        addChild(m_cardInfo.get(), kPopupZOrder);
        m_cardInfo->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        m_cardInfo->SetShowType(kRoleDetailShowType);
        if (ControlButton* ok = m_cardInfo->getBtnOk()) ok->setEnabled(false);
    }
    closeNotice();
    CardInfo::_onShow(this, m_cardInfo.get(), m_roleCard.get(), engine::Selector<>(), "");
}

void MainScene::onStretch(engine::Ref*) {
    PopupSupport::playButtonSound();
    // The shop button stands for the whole ring: visible means unfolded, so the tap folds, and
    // hidden means folded, so the tap unfolds.
    onStretchFunc(m_btnShopView && !m_btnShopView->isVisible());
}

std::vector<Node*> MainScene::stretchMembers() const {
    // The order must stay fixed and unbound members must keep their place, because
    // m_stretchPositions is matched to this list by index alone.
    return {m_btnQuickEnter.get(),  m_btnSkillView.get(),     m_btnItemView.get(),
            m_btnTaskView.get(),    m_btnEquipmentView.get(), m_btnCardMenuView.get(),
            m_btnCultivate.get(),   m_btnBattleView.get(),    m_btnCreateRole.get(),
            m_btnShopView.get(),    m_btnGotoCashapon.get(),  m_btnActivity.get(),
            m_btnAvenge.get(),      m_btnCustomerSer.get(),   m_sprLevelPic.get(),
            m_labBMLevelName.get(), m_sprQuickEnter.get()};
}

// Every member moves at once; the customer-service button's arrival ends
// the move for all of them.
void MainScene::onStretchFunc(bool open) {
    if (!m_btnStretch) return;
    std::vector<Node*> members = stretchMembers();
    bool link = !customerLink().empty();
    // Off until onFolded or onUnfolded runs. A tap in the middle of a move would otherwise store
    // half-way positions as the unfolded places.
    m_btnStretch->setEnabled(false);
    for (size_t i = 0; i < members.size(); ++i) {
        Node* member = members[i];
        if (!member) continue;
        Point target = m_btnStretch->getPosition();
        if (open) {
            // The customer-service button stays hidden and disabled without a link, yet it still
            // moves, because its arrival is what switches the stretch button on again.
            bool shown = member != m_btnCustomerSer.get() || link;
            member->setVisible(shown);
            if (ControlButton* button = dynamic_cast<ControlButton*>(member)) button->setEnabled(shown);
            target = m_stretchPositions[i];
        } else {
            // Folding stores each place just before the member leaves it, so unfolding brings the
            // member back to where it last stood.
            m_stretchPositions[i] = member->getPosition();
        }
        engine::ActionInterval* move = engine::MoveTo::create(kStretchSeconds, target);
        if (member != m_btnCustomerSer.get()) {
            member->runAction(move);
            continue;
        }
        member->runAction(engine::Sequence::create(
            move, engine::CallFunc::create(this, open ? &MainScene::onUnfolded : &MainScene::onFolded)));
    }
    setStrechState(open);
    // The loop has just switched the buttons on, so the tutorial's check runs after it and has the
    // last word.
    if (open) checkTutorialFunc();
}

// Hiding waits for the end of the move so that the members are seen sliding in; only the buttons
// among them also need disabling.
void MainScene::onFolded() {
    for (Node* member : stretchMembers()) {
        if (!member) continue;
        member->setVisible(false);
        if (ControlButton* button = dynamic_cast<ControlButton*>(member)) button->setEnabled(false);
    }
    if (m_btnStretch) m_btnStretch->setEnabled(true);
}

void MainScene::onUnfolded() {
    if (m_btnStretch) m_btnStretch->setEnabled(true);
}

void MainScene::setStrechState(bool open) {
    if (!m_btnStretch) return;
    // The open or closed picture is used for the normal state, while the disabled one, seen during
    // the move, is the same both ways. A frame that is not found leaves the old picture.
    if (engine::SpriteFrame* normal = findFrame(open ? kCompassOpen : kCompassClosed))
        m_btnStretch->setBackgroundSpriteFrameForState(normal, ControlState::Normal);
    if (engine::SpriteFrame* disabled = findFrame(kCompassDisabled))
        m_btnStretch->setBackgroundSpriteFrameForState(disabled, ControlState::Disabled);
}

void MainScene::closeNotice() {
    // This also withdraws a tap on the notice button whose answer is still to come, so the notice
    // does not open over whatever is about to be shown.
    m_noticeAsked = false;
    if (m_sprNotice) m_sprNotice->setNoticeClose(true);
}

void MainScene::pushScreen(engine::Scene* scene) {
    closeNotice();
    engine::Director::getInstance()->pushScene(scene);
}

void MainScene::addPopup(Node* popup, int zOrder) {
    closeNotice();
    addChild(popup, zOrder);
    // The popup's position is set to the middle of the hub's content area, after it has been
    // added.
    popup->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void MainScene::showMessage(const std::string& text) {
    closeNotice();
    MessageBox2::onSetMessage(text, this, true, "", nullptr);
}

std::shared_ptr<Role> MainScene::ownRole() {
    std::shared_ptr<ClientLogic> logic = DC();
    return logic ? logic->getOwnRole() : nullptr;
}

void MainScene::showButton(const engine::RefPtr<ControlButton>& button, bool on) {
    // An unbound button is skipped; otherwise visibility and the enabled state change together, so
    // no button is left hidden but still enabled.
    if (!button) return;
    button->setVisible(on);
    button->setEnabled(on);
}

std::string MainScene::customerLink() {
    std::shared_ptr<ClientLogic> logic = DC();
    std::shared_ptr<ServerInfo> server = logic ? logic->getCurrentServerInfo() : nullptr;
    // Without a current server the link is empty, which the callers take as a reason to hide the
    // customer-service button and to ignore its tap.
    return server ? server->m_costomUrl : "";
}

// Pairs each layout name with the address of its member, so assignMember can fill the member and
// getButton can read it from one list. A new button needs its entry here to be bound at all.
std::vector<MainScene::ButtonSlot> MainScene::buttons() {
    return {{"btnStretch", &m_btnStretch},
            {"btnQuickEnter", &m_btnQuickEnter},
            {"btnSkillView", &m_btnSkillView},
            {"btnItemView", &m_btnItemView},
            {"btnTaskView", &m_btnTaskView},
            {"btnEquipmentView", &m_btnEquipmentView},
            {"btnCardMenuView", &m_btnCardMenuView},
            {"btnDiffView", &m_btnDiffView},
            {"btnBattleView", &m_btnBattleView},
            {"btnCreateRole", &m_btnCreateRole},
            {"btnShopView", &m_btnShopView},
            {"btnGotoCashapon", &m_btnGotoCashapon},
            {"btnActivity", &m_btnActivity},
            {"btnAvenge", &m_btnAvenge},
            {"btnPresentView", &m_btnPresentView},
            {"btnFirstRecharge", &m_btnFirstRecharge},
            {"btnCultivate", &m_btnCultivate},
            {"btnCustomerSer", &m_btnCustomerSer},
            {"btnSpireView", &m_btnSpireView},
            {"btnSceneAct", &m_btnSceneAct},
            {"btnNoticeView", &m_btnNoticeView},
            {"btnChatView", &m_btnChatView},
            {"btnConfig", &m_btnConfig}};
}

ControlButton* MainScene::getButton(const std::string& name) {
    for (const ButtonSlot& button : buttons()) {
        if (name == button.name) return button.slot->get();
    }
    // Null stands for an unknown name, and a known button the layout did not supply comes back as
    // null too.
    return nullptr;
}

bool MainScene::assignMember(engine::Ref*, const std::string& memberName, Node* node) {
    for (int i = 0; i < kScenes; ++i) {
        // Layout names count from 1 and the arrays from 0, so "scene3" is bound to m_scene[2].
        std::string number = std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("scene" + number).c_str(), m_scene[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("lujing" + number).c_str(), m_lujing[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprScene" + number).c_str(), m_sprScene[i]);
        ENGINE_BIND_MEMBER(kSource, memberName, node, ("sprSceneName" + number).c_str(), m_sprSceneName[i]);
    }
    for (const ButtonSlot& button : buttons()) {
        ENGINE_BIND_MEMBER(kSource, memberName, node, button.name, *button.slot);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "head", m_head);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSpire", m_sprSpire);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSpireName", m_sprSpireName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprActScene", m_sprActScene);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprActSceneName", m_sprActSceneName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCloud1", m_sprCloud1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprCloud2", m_sprCloud2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "chat", m_chat);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprNotice", m_sprNotice);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprLevelPic", m_sprLevelPic);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMLevelName", m_labBMLevelName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprQuickEnter", m_sprQuickEnter);
    return false;
}

engine::Selector<engine::Ref*> MainScene::resolveControlSelector(engine::Ref*,
                                                                 const std::string& selectorName) {
    // The table is built once and holds member functions without an object; the selector returned
    // below ties the match to this hub.
    static const struct {
        const char* name;
        void (MainScene::*handler)(engine::Ref*);
    } kHandlers[] = {
        {"onEnterScene", &MainScene::onEnterScene},
        {"onStretch", &MainScene::onStretch},
        {"onQuickEnter", &MainScene::onQuickEnter},
        {"onSkillView", &MainScene::onSkillView},
        {"onItemView", &MainScene::onItemView},
        {"onTaskView", &MainScene::onTaskView},
        {"onEquipmentView", &MainScene::onEquipmentView},
        {"onCardMenuView", &MainScene::onCardMenuView},
        {"onDiffView", &MainScene::onDiffView},
        {"onBattleView", &MainScene::onBattleView},
        {"onCreateRoleView", &MainScene::onCreateRoleView},
        {"onShopView", &MainScene::onShopView},
        {"onGotoCashapon", &MainScene::onGotoCashapon},
        {"onActivity", &MainScene::onActivity},
        {"onPresentView", &MainScene::onPresentView},
        {"onFirstRechargeView", &MainScene::onFirstRechargeView},
        {"onOpenAvenge", &MainScene::onOpenAvenge},
        {"onCultivateView", &MainScene::onCultivateView},
        {"onOpenCustomerSer", &MainScene::onOpenCustomerSer},
        {"onSpireView", &MainScene::onSpireView},
        {"onSceneAct", &MainScene::onSceneAct},
        {"onNoticeView", &MainScene::onNoticeView},
        {"onChatView", &MainScene::onChatView},
        {"onConfigView", &MainScene::onConfigView},
        {"onRoleInfoView", &MainScene::onRoleInfoView},
    };
    for (const auto& entry : kHandlers) {
        if (selectorName == entry.name) return engine::selector(this, entry.handler);
    }
    // A name that is not in the table gives an empty selector.
    return {};
}
