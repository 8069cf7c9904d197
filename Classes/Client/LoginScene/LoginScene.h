#pragma once

#include "Client/CommonUI/Transferring.h"
#include "Client/LoginScene/TutorialRoad.h"
#include "platform/base/RefPtr.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Sprite.h"
#include "platform/text/LabelBMFont.h"
#include "platform/text/LabelTTF.h"

class EV_LoginFailed;
class EV_ReceiveDaylyData;
class EV_ReceiveRoleData;
class EV_ReceiveSceneData;
class ServerSelect;

namespace engine {
class Scene;
}

// The login screen: the selected game server and "enter". While it is
// first shown the client logic lists the servers and logs the device in on
// the entry server, so that the player normally only taps "enter", which
// passes the version gate and logs in on the game server. Once the
// player's data has arrived the screen routes the player on: into an
// opening level of the tutorial, to the skill screen, back into the level
// left (the pre-battle screen), out of the event-boss map, or to the hub.
// It opens the server list and the account recall popups.
class LoginScene : public engine::Layer,
                   public engine::MemberAssigner,
                   public engine::SelectorResolver,
                   public engine::NodeLoadedListener {
public:
    static constexpr const char* kVersion = "1.8";
    static constexpr const char* kMusic = "normal";
    static constexpr const char* kEnterSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kLastServer = "lastServer";
    // The opening levels and the tutorial steps that lead into them.
    static constexpr int kFirstLevel = 10101;
    static constexpr int kSecondLevel = 10102;
    static constexpr int kThirdLevel = 10103;
    // Map ids above this are event maps.
    static constexpr int kLastCampaignMap = 100000;

    static LoginScene* create();
    // The screen read from its layout, or null when the layout fails.
    static LoginScene* Load();
    // A new scene holding Load()'s screen; empty when the layout fails.
    static engine::Scene* scene();

    // A row of the server list picked a server: selects it and closes the
    // list.
    void selectServer(int id);
    // The busy overlay of a login timed out and the player confirmed its
    // box: what the login consumed is restored by its kind.
    void onLoginFailed(EV_LoginFailed* event);
    // Shows (true) or hides the server view; the account form stays hidden.
    void switchServerSelect(bool visible);
    // The server line from the client logic's selection and list.
    void setServerSelect();
    // The server list, the device id and recall code, the device login.
    void CheckQuickLogin();
    // "enter" while the client is up to date: the game-server login.
    void onLoginEx1();

    // Entry routing: each event sets its flag; the last routes.
    void onGetUserData(EV_ReceiveRoleData* event);
    void onGetSceneData(EV_ReceiveSceneData* event);
    void onGetDaylyData(EV_ReceiveDaylyData* event);
    void checkDataDone();
    void onTutorialNewToLevel(int mapId);
    void onTutorialLevelToGo();
    void onBattleBegin();
    void onExitMapEx();

    // Handlers of the layout.
    void onSelectServer(engine::Ref* sender);
    void onEnterGame(engine::Ref* sender);
    void onShowDataRecall(engine::Ref* sender);
    void keyBackClicked() override;

    ServerSelect* getServerSelect() const { return m_serverSelect.get(); }
    TutorialRoad* getRoad() const { return m_road.get(); }
    bool isRoleDataArrived() const { return m_roleDataArrived; }
    bool isSceneDataArrived() const { return m_sceneDataArrived; }
    bool isDaylyDataArrived() const { return m_daylyDataArrived; }
    engine::Sprite* getServerBack() const { return m_sprServerBack.get(); }
    engine::LabelTTF* getServerIdLabel() const { return m_labServerID.get(); }
    engine::LabelTTF* getServerNameLabel() const { return m_labServerName.get(); }
    engine::ControlButton* getServerSelectButton() const { return m_btnServerSelect.get(); }
    engine::LabelBMFont* getServerSelectCaption() const { return m_labBMBtnServerSelect.get(); }
    engine::ControlButton* getEnterButton() const { return m_btnEnter.get(); }
    engine::LabelBMFont* getEnterCaption() const { return m_labBMBtnEnter.get(); }
    engine::LabelTTF* getVersionLabel() const { return m_labVersion.get(); }
    engine::ControlButton* getDataRecallButton() const { return m_btnDataRecall.get(); }
    engine::LabelBMFont* getDataRecallCaption() const { return m_labDataRecall.get(); }
    // The account form's nodes, in the order bound.
    std::vector<engine::Node*> getAccountForm() const;

    bool init() override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    ~LoginScene() override;

protected:
    LoginScene() = default;

private:
    // The subscriptions to the three data events, or their removal.
    void bindDataEvents(bool install);
    void bindLoginFailed(bool install);
    // The destination of a tutorial step and the scene record's map id.
    void route(int tutorialStep, int mapId);
    void toScreen(engine::Scene* scene);

    bool m_roleDataArrived = false;
    bool m_sceneDataArrived = false;
    bool m_daylyDataArrived = false;
    engine::RefPtr<ServerSelect> m_serverSelect;

    engine::RefPtr<engine::Sprite> m_sprServerBack;
    engine::RefPtr<engine::LabelTTF> m_labServerID;
    engine::RefPtr<engine::LabelTTF> m_labServerName;
    engine::RefPtr<engine::ControlButton> m_btnServerSelect;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnServerSelect;
    engine::RefPtr<engine::ControlButton> m_btnEnter;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnEnter;
    engine::RefPtr<engine::LabelTTF> m_labVersion;
    engine::RefPtr<engine::ControlButton> m_btnDataRecall;
    engine::RefPtr<engine::LabelBMFont> m_labDataRecall;
    // The account form, kept hidden.
    engine::RefPtr<engine::Sprite> m_sprLogin[4];
    engine::RefPtr<engine::ControlButton> m_btnLogin;
    engine::RefPtr<engine::ControlButton> m_btnRegister;
    engine::RefPtr<engine::ControlButton> m_btnSwitchRegister;
    engine::RefPtr<engine::ControlButton> m_btnSwitchLogin;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnLogin;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnRegister;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnSwitchRegister;
    engine::RefPtr<engine::LabelBMFont> m_labBMBtnSwitchLogin;

    engine::RefPtr<TutorialRoad> m_road;
    int m_lastServerId = 0;
    // The overlay opened while no server is selected; the selection closes
    // this one only.
    int m_noServerTicket = Transferring::kNoTicket;
    bool m_quickLoginDone = false;
};
