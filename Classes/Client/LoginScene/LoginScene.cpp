/*
 * Carries the player from the first showing of the login screen to the scene that follows it.
 * Entering the screen subscribes to the login events and starts the device login once, and
 * update() then redraws the server line whenever the selected id changes. A tap on enter passes
 * the checks in onEnterGame before the game-server login starts. The three data events that answer
 * it raise one flag each, and with all three up checkDataDone hands over to route(), which picks
 * the destination. State shared with other screens, such as the selection and the server list,
 * stays in the client logic.
 */
#include "Client/LoginScene/LoginScene.h"

#include <string>

#include "Client/ClientLogic.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/DataRecall.h"
#include "Client/CommonUI/ExitBox.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/ServerSelect.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ScreenScene.h"
#include "Client/ServerInfo.h"
#include "Client/skillScene/SkillScene.h"
#include "Model/EventCallback.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/director/TransitionCrossFade.h"
#include "platform/layout/LayerLoader.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"
#include "platform/layout/NodeLoaderFor.h"
#include "platform/nodes/Scene.h"

namespace {

constexpr const char* kSource = "Classes/Client/LoginScene/LoginScene";
// The value of the update address that makes onEnterGame ask for the version check again. An empty
// address lets the player in, and any other text is passed to the message box.
constexpr const char* kWaiting = "wait";

// EV_LoginFailed kinds: the login whose time-out the player confirmed.
constexpr int kAccountLogin = 1;
constexpr int kSidLogin = 2;
constexpr int kDeviceLogin = 3;

// Tutorial steps that bound the rows of the routing table.
constexpr int kLastFirstLevelStep = 22;
// These bounds are inclusive and route() tests them in rising order, so each must stay above the
// one before it or its row could never be reached.
constexpr int kLastFirstSkillStep = 27;
constexpr int kLastSecondLevelStep = 31;
constexpr int kLastSecondSkillStep = 33;
constexpr int kLastThirdLevelStep = 40;

// Null when no entry has this id, which callers must expect: the selection can be 0 or name a
// server the current list does not hold.
std::shared_ptr<ServerInfo> listed(const ClientLogic& logic, int id) {
    for (const std::shared_ptr<ServerInfo>& info : logic.getServerList())
        if (info->m_serverID == id) return info;
    return nullptr;
}

// Null while no scene is running or the running one is empty, so the first child is never read
// from an empty list.
engine::Node* runningScreen() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->getChildrenCount() > 0 ? running->getChildren()[0] : nullptr;
}

// Nodes are bound by name from the layout, so a member may be null. This helper and the ones below
// skip such a node.
template <class T>
void show(const engine::RefPtr<T>& node, bool visible) {
    if (node) node->setVisible(visible);
}

// Visibility and the enabled state change together, so a hidden button is also disabled.
void enable(const engine::RefPtr<engine::ControlButton>& button, bool enabled) {
    if (!button) return;
    button->setVisible(enabled);
    button->setEnabled(enabled);
}

void setText(const engine::RefPtr<engine::LabelBMFont>& label, const std::string& text) {
    if (label) label->setString(text);
}

void setText(const engine::RefPtr<engine::LabelTTF>& label, const std::string& text) {
    if (label) label->setString(text);
}

std::string uiMessage(const char* key) {
    return GameRes::resGetUIMessage(key, true);
}

// Does nothing without the client logic, so the destructor and onExit can call it even when the
// logic is already gone.
void subscribe(const EventCallback& callback, bool install) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (install) {
        logic->installLocalEventHandle(callback);
    } else {
        logic->uninstallLocalEventHandle(callback);
    }
}

}  // namespace

LoginScene* LoginScene::create() {
    return engine::create<LoginScene>();
}

LoginScene* LoginScene::Load() {
    engine::registerClass<LoginScene, engine::LayerLoader>("LoginScene");
    return engine::LayoutReader::read<LoginScene>("LoginUI");
}

engine::Scene* LoginScene::scene() {
    return screenScene(Load());
}

bool LoginScene::init() {
    if (!Layer::init()) return false;
    // The routing methods at the end use m_road without a null test. Failing here when it can't be
    // made is what upholds that.
    m_road = TutorialRoad::create(this, true);
    return m_road != nullptr;
}

// Repeats the removal done in onExit, for a screen destroyed without leaving the stage first. The
// subscriptions point at this object and must not outlive it.
LoginScene::~LoginScene() {
    bindDataEvents(false);
    bindLoginFailed(false);
}

bool LoginScene::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprServerBack", m_sprServerBack);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerID", m_labServerID);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labServerName", m_labServerName);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnServerSelect", m_btnServerSelect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnServerSelect", m_labBMBtnServerSelect);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnEnter", m_btnEnter);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnEnter", m_labBMBtnEnter);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labVersion", m_labVersion);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnDataRecall", m_btnDataRecall);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labDataRecall", m_labDataRecall);
    for (int i = 0; i < 4; ++i) {
        // The layout counts these sprites from 1 and the array from 0, so sprLogin1 goes to
        // m_sprLogin[0] and sprLogin4 to m_sprLogin[3].
        std::string name = "sprLogin" + std::to_string(i + 1);
        ENGINE_BIND_MEMBER(kSource, memberName, node, name.c_str(), m_sprLogin[i]);
    }
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnLogin", m_btnLogin);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnRegister", m_btnRegister);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSwitchRegister", m_btnSwitchRegister);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "btnSwitchLogin", m_btnSwitchLogin);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnLogin", m_labBMBtnLogin);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnRegister", m_labBMBtnRegister);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnSwitchRegister", m_labBMBtnSwitchRegister);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "labBMBtnSwitchLogin", m_labBMBtnSwitchLogin);
    return false;
}

engine::Selector<engine::Ref*> LoginScene::resolveControlSelector(engine::Ref*,
                                                                  const std::string& selectorName) {
    if (selectorName == "onLoginSelectServer") return engine::selector(this, &LoginScene::onSelectServer);
    if (selectorName == "onEnter") return engine::selector(this, &LoginScene::onEnterGame);
    if (selectorName == "onShowDataRecall") return engine::selector(this, &LoginScene::onShowDataRecall);
    return {};
}

void LoginScene::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setText(m_labBMBtnServerSelect, uiMessage("LoginUI5"));
    setText(m_labBMBtnEnter, uiMessage("LoginUI6"));
    // Both lines stay blank until setServerSelect finds the selected server in the list.
    setText(m_labServerID, "");
    setText(m_labServerName, "");
    show(m_btnDataRecall, false);
    show(m_labDataRecall, false);
    setText(m_labDataRecall, uiMessage("DataRecallTitle"));
    setText(m_labVersion, std::string("Ver.") + kVersion);
    // Only the button's own picture becomes transparent. Whether it is shown and takes touches is
    // still decided by enable(), and its caption is a separate node.
    if (m_btnServerSelect) m_btnServerSelect->setOpacity(0);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->getServerData();
}

// Gives twelve entries: four sprites, four buttons and four captions. A node the layout did not
// bind appears as null, so callers must test each entry. The pointers are not owning; the members
// keep the nodes alive.
std::vector<engine::Node*> LoginScene::getAccountForm() const {
    std::vector<engine::Node*> form;
    for (const auto& sprite : m_sprLogin) form.push_back(sprite.get());
    for (const auto& button : {m_btnLogin, m_btnRegister, m_btnSwitchRegister, m_btnSwitchLogin})
        form.push_back(button.get());
    for (const auto& caption :
         {m_labBMBtnLogin, m_labBMBtnRegister, m_labBMBtnSwitchRegister, m_labBMBtnSwitchLogin})
        form.push_back(caption.get());
    return form;
}

// The quick login runs once the screen is shown, so that the device
// login's overlay, and with it its time-out and retry, lies on this screen
// and not on the splash that is fading out.
void LoginScene::onEnter() {
    Layer::onEnter();
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->changeBGM(kMusic);
    scheduleUpdate();
    // Cleared before the subscriptions go in, so data from an earlier showing can't count towards
    // this one and route the player too soon.
    m_roleDataArrived = false;
    m_sceneDataArrived = false;
    m_daylyDataArrived = false;
    bindDataEvents(true);
    bindLoginFailed(true);
    setKeypadEnabled(true);
    // onEnter runs again whenever the screen comes back on stage. The flag limits the device login
    // to the first time for this object.
    if (!m_quickLoginDone) {
        m_quickLoginDone = true;
        CheckQuickLogin();
    }
}

void LoginScene::onExit() {
    unscheduleUpdate();
    bindDataEvents(false);
    bindLoginFailed(false);
    Layer::onExit();
}

// The bus keeps one of equal subscriptions and removes an absent one
// quietly, so showing and leaving again needs no bookkeeping here.
void LoginScene::bindDataEvents(bool install) {
    for (const EventCallback& callback :
         {EventCallback(this, &LoginScene::onGetUserData), EventCallback(this, &LoginScene::onGetSceneData),
          EventCallback(this, &LoginScene::onGetDaylyData)})
        subscribe(callback, install);
}

// Kept apart from the data events because checkDataDone removes those on success, while this
// subscription stays until the screen is left.
void LoginScene::bindLoginFailed(bool install) {
    subscribe(EventCallback(this, &LoginScene::onLoginFailed), install);
}

void LoginScene::CheckQuickLogin() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // The server view must be visible before setServerSelect runs, since that method reads the
    // name label's visibility to decide which parts it may show.
    switchServerSelect(true);
    setServerSelect();
    show(m_btnDataRecall, true);
    show(m_labDataRecall, true);
    std::string device = logic->getUDID();
    // The code stored in the settings is tried first. Only when it is empty is the client logic
    // asked for one by device id.
    logic->setBoundAccount(ClientSettings::getString(ClientSettings::kBindSid));
    if (logic->getBoundAccount().empty()) logic->getBindSid(device);
    logic->loginByUidEx();
}

// The argument applies to the server view only. The account form is hidden and its buttons
// disabled either way; the cast picks the buttons out of the mixed list and gives null for sprites
// and captions.
void LoginScene::switchServerSelect(bool visible) {
    for (engine::Node* node : getAccountForm()) {
        if (!node) continue;
        node->setVisible(false);
        if (auto* button = dynamic_cast<engine::ControlButton*>(node)) button->setEnabled(false);
    }
    show(m_sprServerBack, visible);
    show(m_labServerID, visible);
    show(m_labServerName, visible);
    enable(m_btnServerSelect, visible);
    show(m_labBMBtnServerSelect, visible);
    enable(m_btnEnter, visible);
    show(m_labBMBtnEnter, visible);
}

void LoginScene::setServerSelect() {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    // Read before anything below changes visibility, so that a refresh while the server view is
    // hidden doesn't bring parts of it back.
    bool nameShown = m_labServerName && m_labServerName->isVisible();
    int selected = logic->getSelectedServerId();
    if (selected != 0) {
        Transferring::onTransferringClosed(true, m_noServerTicket);
        // The ticket is forgotten once used, so later refreshes with a server selected pass
        // kNoTicket and not the number of an overlay already closed.
        m_noServerTicket = Transferring::kNoTicket;
        if (nameShown) show(m_sprServerBack, true);
    } else {
        m_noServerTicket = Transferring::onTransferring(runningScreen(), true, nullptr);
        if (nameShown) show(m_sprServerBack, false);
    }
    // When the selected id is not in the list, the labels keep their previous text.
    if (std::shared_ptr<ServerInfo> info = listed(*logic, selected)) {
        setText(m_labServerID, std::to_string(selected) + uiMessage("ServerSelect1"));
        setText(m_labServerName, info->m_serverName);
    }
    size_t count = logic->getServerList().size();
    if (nameShown) {
        // Choosing makes sense only with two or more servers; with an empty list or a single entry
        // the button is disabled and hidden.
        enable(m_btnServerSelect, count >= 2);
        show(m_labBMBtnServerSelect, count >= 2);
    }
    // Has to come last: with one server the whole line is hidden, including the backing that the
    // selection branch above may have just shown. The enter button is left as it is.
    if (count == 1) {
        show(m_sprServerBack, false);
        show(m_labServerID, false);
        show(m_labServerName, false);
        enable(m_btnServerSelect, false);
        show(m_labBMBtnServerSelect, false);
    }
}

// Compares the selection with the last one handled, so the work is done once per change and not on
// every frame. Both start from 0: a change to 3 refreshes the line and shows that server's message
// if it has one, and the frames after it return early until the id changes again.
void LoginScene::update(float) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    int selected = logic->getSelectedServerId();
    if (selected == m_lastServerId) return;
    setServerSelect();
    std::shared_ptr<ServerInfo> info = listed(*logic, selected);
    if (info && !info->m_sysMsg.empty()) MessageBox2::onSetMessage(info->m_sysMsg, this, true, "", nullptr);
    m_lastServerId = selected;
}

void LoginScene::selectServer(int id) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    logic->selectServerInfo(id);
    setServerSelect();
    if (m_serverSelect) {
        // The local reference keeps the popup alive through its closing call. The member is
        // cleared first, so by then the screen already counts the list as closed and
        // onSelectServer may open a new one.
        engine::RefPtr<ServerSelect> popup = m_serverSelect;
        m_serverSelect = nullptr;
        popup->onServerSelectClosed();
    }
}

// Without a server there is no game host to check the time on or log in
// at, and nothing to store as the last server: the list is asked again.
void LoginScene::onEnterGame(engine::Ref*) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    if (logic->getSelectedServerId() == 0) {
        logic->getServerData();
        return;
    }
    logic->getServerTime();
    const std::string& url = logic->getUpdateUrl();
    // Nothing is started here beyond asking for the version and the server list again, so the
    // player has to tap enter once more after the answers arrive.
    if (url == kWaiting) {
        logic->getVisionCheck();
        logic->getServerData();
        return;
    }
    if (url.empty()) {
        onLoginEx1();
        // Stored as soon as the login has been started, without waiting for its result.
        ClientSettings::setInteger(kLastServer, logic->getSelectedServerId());
        return;
    }
    // The bound recall code is added to the update notice, so the player sees it before leaving
    // for the update.
    std::string text = uiMessage("needUpdate") + uiMessage("noticeRecallCode") +
                       ClientSettings::getString(ClientSettings::kBindSid);
    MessageBox2::onSetMessage(text, engine::Director::getInstance()->getRunningScene(), true, url, nullptr);
}

void LoginScene::onLoginEx1() {
    engine::Audio::getInstance()->playEffect(kEnterSound);
    if (std::shared_ptr<ClientLogic> logic = DC()) logic->realLoginByUid();
}

void LoginScene::onLoginFailed(EV_LoginFailed* event) {
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic || !event) return;
    // Checked before the kind is looked at, so the server list is asked for again after any failed
    // login while the domain is empty.
    if (ClientLogic::s_myDomain.empty()) logic->getServerData();
    // The first two kinds only put the text carried by the event back into the client logic. The
    // device login is the one that is started again here; an unknown kind changes nothing more.
    switch (event->kind) {
        case kAccountLogin:
            logic->setAccountId(event->text);
            break;
        case kSidLogin:
            logic->setSid(event->text);
            break;
        case kDeviceLogin:
            logic->realLoginByUidEx();
            break;
        default:
            break;
    }
}

void LoginScene::onSelectServer(engine::Ref*) {
    // The member doubles as the sign that the list is open, so a second tap can't stack another
    // list on top. selectServer clears it.
    if (m_serverSelect) return;
    ServerSelect* popup = ServerSelect::Load();
    if (!popup) return;
    addChild(popup);
    m_serverSelect = popup;
}

void LoginScene::onShowDataRecall(engine::Ref*) {
    DataRecall* popup = DataRecall::Load();
    if (!popup) return;
    addChild(popup);
    // Half the window size in each direction, so a window of 960 by 640 places the popup at 480,
    // 320.
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    popup->setPosition(engine::Point(window.width / 2, window.height / 2));
}

void LoginScene::keyBackClicked() {
    ExitBox::onSetExit(this, true);
}

void LoginScene::onGetUserData(EV_ReceiveRoleData*) {
    m_roleDataArrived = true;
    checkDataDone();
}

void LoginScene::onGetSceneData(EV_ReceiveSceneData*) {
    m_sceneDataArrived = true;
    checkDataDone();
}

void LoginScene::onGetDaylyData(EV_ReceiveDaylyData*) {
    m_daylyDataArrived = true;
    checkDataDone();
}

// The three events may arrive in any order, and a repeated one merely sets its flag again. Until
// all flags are up this returns without touching the overlay or the subscriptions.
void LoginScene::checkDataDone() {
    if (!m_roleDataArrived || !m_sceneDataArrived || !m_daylyDataArrived) return;
    std::shared_ptr<ClientLogic> logic = DC();
    if (!logic) return;
    Transferring::onTransferringClosed(true, logic->getLoadingTicket());
    // Removed before routing, so another data event arriving during the fade can't send the player
    // on a second time.
    bindDataEvents(false);
    route(Tutorial::getTutorialStep(), logic->getSceneRecord().m_mapId);
}

// The first matching row wins. Steps up to 22 enter the first level, 23 to 27 the skill screen, 28
// to 31 the second level, 32 and 33 the skill screen again, and 34 to 40 the third level. From 41
// on the map id decides: 0 leads to the hub, 10203 back to that level, and 100001 out of an event
// map. The id 100000 itself still counts as a campaign map.
void LoginScene::route(int step, int mapId) {
    if (step <= kLastFirstLevelStep) {
        onTutorialNewToLevel(kFirstLevel);
    } else if (step <= kLastFirstSkillStep) {
        toScreen(SkillScene::scene());
    } else if (step <= kLastSecondLevelStep) {
        onTutorialNewToLevel(kSecondLevel);
    } else if (step <= kLastSecondSkillStep) {
        toScreen(SkillScene::scene());
    } else if (step <= kLastThirdLevelStep) {
        onTutorialNewToLevel(kThirdLevel);
    } else if (mapId == 0) {
        TutorialRoad::toHub(TutorialRoad::kFadeToScreen);
    } else if (mapId > kLastCampaignMap) {
        // Every event map is left as the event-boss map is.
        onExitMapEx();
    } else {
        TutorialRoad::toLevel(mapId);
    }
}

void LoginScene::toScreen(engine::Scene* scene) {
    engine::Director::getInstance()->replaceScene(
        engine::TransitionCrossFade::create(TutorialRoad::kFadeToScreen, scene));
}

// This and the three methods after it pass the tutorial's steps on to the road object, which
// init() guarantees. Calling them on a screen whose init() failed would dereference null.
void LoginScene::onTutorialNewToLevel(int mapId) {
    m_road->userEnterMap(mapId);
}

void LoginScene::onTutorialLevelToGo() {
    m_road->userMove();
}

void LoginScene::onBattleBegin() {
    m_road->startBattle();
}

// Reached from route() for map ids above the campaign range, so it can run as soon as the player's
// data is complete, with no battle started from this screen.
void LoginScene::onExitMapEx() {
    m_road->userLeaveMap();
}
