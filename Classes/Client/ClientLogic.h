#pragma once

#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Client/ClientNatives.h"
#include "Model/EventOperator.h"
#include "Model/IClientLogic.h"
#include "NetWork/IDuelClient.h"
#include "platform/base/Ref.h"
#include "platform/director/Tickable.h"

class ActivityManager;
class Battle;
class CBBInit;
class NTF_BattleBegin;
class RSP_PlayerEnter;
class RSP_RoleReady;
class Reward;
class Role;
class ServerInfo;
class WebAnswer;
class WebRequest;

namespace engine {
class Node;
}

// The client's single controller: the login state, the player's records,
// the battle glue and the local event bus on which screens learn that the
// player's data changed. One per process, made by GameApp at launch and
// reached everywhere through DC().
//
// It is an engine object (the target of web answers and timers) shared by
// std::shared_ptr owners (the application object, the transports, the
// seams), through a deleter that releases it: a web request in flight keeps
// it alive after shutdown, and whatever arrives then finds it inactive and
// does nothing.
class ClientLogic : public engine::Ref,
                    public engine::Tickable,
                    public IClientLogic,
                    public IDuelClient,
                    public ClientNatives,
                    public std::enable_shared_from_this<ClientLogic> {
public:
    // A new client logic, autoreleased; init() starts it.
    static ClientLogic* create();
    ~ClientLogic() override;

    // Start-up, once, by its shared owner: the version check, the handlers on the
    // application's remote bus, the layout classes, the resource tables and
    // UI sheets, then the seams of the battle model, the duel transports and
    // the Java natives.
    void init();
    // Leaves the buses and seams and drops the records; afterwards every
    // call that arrives late (a web answer, a transport) does nothing.
    void shutdown();
    bool isActive() const { return m_active; }

    std::string getName() override { return "ClientLogic"; }
    // After the transport, every frame: the order poller, a pending logout,
    // a pending opening battle.
    void tick(unsigned long ms) override;

    // The local bus.
    void notify(const std::shared_ptr<GameEvent>& event);
    void installLocalEventHandle(const EventCallback& registration);
    void uninstallLocalEventHandle(const EventCallback& registration);

    // Battle traffic: stamped with the local player id.
    void sentToServer(const std::shared_ptr<GameEvent>& event);
    void receiveServerEvent(const std::shared_ptr<GameEvent>& event) override;
    int getLocalPlayerId() const override { return m_playerId; }

    // Records.
    std::shared_ptr<Role> getCurrentRole() const;
    std::shared_ptr<Role> getLocalRole() override;
    const std::shared_ptr<Role>& getOwnRole() const { return m_ownRole; }
    void setOwnRole(std::shared_ptr<Role> role) { m_ownRole = std::move(role); }
    void setOverrideRole(std::shared_ptr<Role> role) { m_overrideRole = std::move(role); }
    const std::shared_ptr<Battle>& getBattle() const { return m_battle; }
    void setBattle(std::shared_ptr<Battle> battle) { m_battle = std::move(battle); }
    const std::shared_ptr<CBBInit>& getBattleStartBoard() const { return m_battleStartBoard; }
    int getVipRank(int points) const;
    void calcLeadership(int glory);
    int getBagExtend() const { return m_bagExtend; }
    void setBagExtend(int slots) { m_bagExtend = slots; }

    // Sound.
    std::string getStartSound() const;
    void changeBGM(const std::string& name);

    // The device GUID, made once and kept in the protected store.
    std::string getUDID();
    std::string CreateHex();
    // The Java side's device id (logged only).
    std::string getUUID();

    // Flags the next tick acts on.
    void openingBattle() { m_openingBattlePending = true; }
    void logOut() { m_logoutPending = true; }
    void hostNotExist() override { m_hostMissing = true; }
    bool isHostMissing() const { return m_hostMissing; }
    void setHostMissing(bool missing) { m_hostMissing = missing; }
    // The opening battle of a player without a character: the demo hero
    // against NPC 12, sent at once.
    void runOpeningBattle();
    bool isOpeningBattleRunning() const { return m_openingBattleRunning; }
    void setOpeningBattleRunning(bool running) { m_openingBattleRunning = running; }

    // Tutorial.
    void resetTutorialStep();
    // Arms the one-shot tutorial restore when the step lies in 1..90.
    void TutorialAdjust();
    bool isTutorialRestorePending() const { return m_tutorialRestore; }
    void setTutorialRestorePending(bool pending) { m_tutorialRestore = pending; }
    // When armed, starts the step on the node and disarms.
    void TutorialRestore(engine::Node* node, int step);

    // Action call-back: detaches the node passed as data, with clean-up.
    void removeChildCallBack(engine::Node* node, void* child);
    // Milestone hook; does nothing.
    void arrivePoint(const std::string& name, const std::string& uid, int value);
    void setSelectServer(const std::string& text) { m_selectServer = text; }
    void setSelectServerEx(const std::string& text) { m_selectServerEx = text; }
    static std::string getPlantFromName() { return "vovizovo6"; }

    // Time. Broken-down times have a full year and months 1-12 unless said
    // otherwise; seconds are since the epoch.
    // Now by the server's clock once its offset is known.
    void GetTime(long& t) const;
    // Now as UTC; corrected: by the server's clock. Daylight flag 0.
    void GetTime(std::tm& out, bool corrected) const;
    void GetLocalTime(std::tm* out) const;
    // A broken-down time in the C library's form (years since 1900,
    // months 0-11) read as UTC.
    static std::time_t my_timegm(std::tm* t);
    static long timeSub2(std::tm* a, std::tm* b);
    // a - b as years, months, days, hours, minutes and seconds.
    static void timeSub(std::tm* a, std::tm* b, std::tm& out);
    static void API_TimeToString(std::string& out, const long& t);
    // "Y-M-D" or "Y/M/D", optionally " h:m:s", read as UTC: 0, or -1 with
    // t untouched when the text is no such date.
    static int API_StringToTime(const std::string& s, long& t);
    // "2" + "h ago": how long ago the date was, by the server's clock.
    std::string getGtimePassedNow(const std::string& date) const;
    // Local clock minus server clock, in seconds.
    int getServerTimeOffset() const { return m_serverTimeOffset; }
    void setServerTimeOffset(int seconds) { m_serverTimeOffset = seconds; }

    // IClientLogic.
    void notifyLocal(const std::shared_ptr<GameEvent>& event) override { notify(event); }
    void setLevelsGained(int levels) override { m_levelsGained = levels; }
    int getLevelsGained() const { return m_levelsGained; }
    // No campaign progress is held before the scene record is read.
    int getFinished(int) override { return 0; }

    // IDuelClient.
    void enemyLostConnect() override;
    void relayConnectionLost() override;
    std::string getPVPServerHost() const override { return s_myPVPServer; }

    // ClientNatives: the Java activity's natives.
    void googlePlayPayOk(const std::string& snId, const std::string& purchaseInfo,
                         const std::string& signature) override;
    void onPayOk(const std::string& s1, const std::string& s2, const std::string& s3, float amount, int count,
                 const std::string& s6) override;
    // The oldest pending payment-channel choice (1 card payment, 0 store),
    // taken from the list; 0 when none is pending.
    int isSelectMyCardPay() override;
    // Oldest first: true the card-payment channel, false the store.
    std::list<bool>& getPayChoices() { return m_payChoices; }

    // Screens that the hub opens at most once each.
    enum class Screen {
        RoleClass,
        Duel,
        CardMenu,
        Equipment,
        Task,
        Item,
        Skill,
        Shop,
        Revenge,
        Training,
        SpireEntry,
        EventMap,
        Count
    };
    bool isScreenOpen(Screen screen) const { return m_screenOpen[static_cast<int>(screen)]; }
    void setScreenOpen(Screen screen, bool open) { m_screenOpen[static_cast<int>(screen)] = open; }

    // Login state.
    const std::string& getUpdateUrl() const { return m_updateUrl; }
    void setUpdateUrl(const std::string& url) { m_updateUrl = url; }
    const std::string& getUserId() const { return m_userId; }
    void setUserId(const std::string& uid) { m_userId = uid; }
    const std::string& getAccountId() const { return m_accountId; }
    void setAccountId(const std::string& uid) { m_accountId = uid; }
    const std::string& getSid() const { return m_sid; }
    void setSid(const std::string& sid) { m_sid = sid; }
    bool isPlayerEntered() const { return m_playerEntered; }
    void setPlayerEntered(bool entered) { m_playerEntered = entered; }

    // Battle and screen state.
    bool isInProcess() const { return m_inProcess; }
    void setInProcess(bool inProcess) { m_inProcess = inProcess; }
    bool isHotSeat() const { return m_hotSeat; }
    void setHotSeat(bool hotSeat) { m_hotSeat = hotSeat; }
    bool isWon() const { return m_won; }
    void setWon(bool won) { m_won = won; }
    int getLastBattleMode() const { return m_lastBattleMode; }
    void setLastBattleMode(int mode) { m_lastBattleMode = mode; }
    bool isNoticeShown() const { return m_noticeShown; }
    void setNoticeShown(bool shown) { m_noticeShown = shown; }
    bool isNewRegister() const { return m_newRegister; }
    void setNewRegister(bool newRegister) { m_newRegister = newRegister; }
    const std::string& getCurrentMusic() const { return m_currentMusic; }
    // Hot-seat play hands the device to the acting side's player.
    void setLocalPlayerId(int pid) { m_playerId = pid; }

    // What the battle screen keeps here across the battle's end.
    static constexpr int kBossHpUnset = -99999;
    // The tutorial's automatic arrow: 0 none, 1 or 2 the kind shown, -1
    // arrows switched off.
    int getArrowTipState() const { return m_arrowTipState; }
    void setArrowTipState(int state) { m_arrowTipState = state; }
    int getBossHpTotal() const { return m_bossHpTotal; }
    int getBossHpLeft() const { return m_bossHpLeft; }
    void setBossHp(int total, int left) {
        m_bossHpTotal = total;
        m_bossHpLeft = left;
    }
    bool isCompete() const { return m_compete; }
    void setCompete(bool compete) { m_compete = compete; }
    bool isExpGained() const { return m_expGained; }
    void setExpGained(bool gained) { m_expGained = gained; }
    bool isSpireUpdated() const { return m_spireUpdated; }
    void setSpireUpdated(bool updated) { m_spireUpdated = updated; }
    bool isSceneChanged() const { return m_sceneChanged; }
    void setSceneChanged(bool changed) { m_sceneChanged = changed; }
    ActivityManager& getActivityManager() { return *m_activityManager; }

    // The battle glue the battle screen calls (ClientLogicBattleStubs.cpp,
    // stubs until the battle-entry and player-data issues land).
    // One battle texture has loaded.
    void BattleFinishPreLoad();
    // Reports a won campaign battle (winBattle); the answer shows the
    // result view with the rewards.
    void getReward();
    // Applies one reward to the player's records.
    void getRewardUpdate(const std::shared_ptr<Reward>& reward);
    // Whether the player's step in the current level is short of the
    // level's steps.
    bool isSceneStepShort() const;
    // The campaign position chosen on the screens.
    int m_difficulty = 1;
    int m_scene = 1;
    int m_level = 1;
    int getMapId() const { return m_difficulty * 10000 + m_scene * 100 + m_level; }

    // Web requests: the entry service, the server list and the login
    // (ClientLogicLogin.cpp). Each answer closes the overlay its request
    // opened, as failed on a transport failure.
    // The version check; the answer sets the update URL.
    void getVisionCheck();
    // The server list; the answer merges it by id and selects a server.
    void getServerData();
    // The account bound to a device code.
    void getBindSid(const std::string& udid);
    // The device login with the device GUID; the answer sets the account id.
    void loginByUidEx() { realLoginByUidEx(); }
    void realLoginByUidEx();
    // The game logins with the stored account id or sid, which they empty;
    // nothing without one. The first answer with a user id logs in.
    void loginByUid(const std::string& uid) { m_accountId = uid; }
    void loginBySid(const std::string& sid) { m_sid = sid; }
    void realLoginByUid();
    void realLoginBySid();
    void registerNotify();
    // The player's character, sent from the role-class screen.
    void createRole(const std::string& name, int cls);
    void getServerTime();
    void getTimeZone();
    // Selects the list entry (entry 0 when the id is not listed; nothing
    // when neither is) and checks the data files against its server.
    void selectServerInfo(int id);
    // Tell the Java side about a login and a new character (server id,
    // user id).
    void onLoginOk();
    void onCreateRoleOk();
    std::shared_ptr<ServerInfo> getCurrentServerInfo() const;
    const std::vector<std::shared_ptr<ServerInfo>>& getServerList() const { return m_serverList; }
    int getSelectedServerId() const { return m_selectedServerId; }
    const std::string& getBoundAccount() const { return m_boundAccount; }
    int getTimeZoneValue() const { return m_timeZone; }
    // The overlay that waits for the player data after a login or a role
    // creation; the player-data answers close it.
    int getLoadingTicket() const { return m_loadingTicket; }

    // The player data (ClientLogicPlayerData.cpp).
    void updateRole();
    void updateDayly();
    void updateSceneRecord();
    void updateCultivateRecord();

    // The data-file check against the selected server
    // (ClientLogicDataCheck.cpp).
    void dataCheck();
    void downLoadDataFile(const std::string& file);
    // Reloads the tables once every file is current.
    void updateCheckState();

    // Signatures (ClientLogicLogin.cpp). key: the lower-case MD5 of user id
    // + salt + sn, with sn a fresh draw in 0-999 written to snOut.
    std::string stringGetBattleMd5(std::string& snOut) const;
    // Lower-case hexadecimal MD5 of the text.
    static std::string stringGetMd5(const std::string& text);

    // The selected server's game host, duel relay and content rating.
    static std::string s_myDomain;
    static std::string s_myPVPServer;
    static int s_HeXieCode;

protected:
    ClientLogic() = default;

private:
    void handelTestEvent(GameEvent*) {}
    void handelRSPPlayerEnter(RSP_PlayerEnter* event);
    void handelRSPRoleReady(RSP_RoleReady* event);
    void handelBattleBegin(NTF_BattleBegin* event);
    // The handlers on the application's remote bus.
    void bindRemoteEvents(bool install);

    // Sends a request whose answer reaches the handler while the client
    // logic is active.
    int sendRequest(const WebRequest& request, void (ClientLogic::*handler)(WebAnswer&));
    void getVisionCheckResult(WebAnswer& answer);
    void getServerDataResult(WebAnswer& answer);
    void getBindSidResult(WebAnswer& answer);
    void onLoginResultEx(WebAnswer& answer);
    void onLoginResult(WebAnswer& answer);
    void onCreateRolesult(WebAnswer& answer);
    void getServerTimeResult(WebAnswer& answer);
    void getTimeZoneResult(WebAnswer& answer);
    void onGetDataCheckResult(WebAnswer& answer);
    void downLoadDataFileResult(WebAnswer& answer);
    void ongetRewardRolesult(WebAnswer& answer);
    // The static "(server id, user id)" method of the activity.
    void tellJava(const char* method);

    EventOperator m_localBus;
    bool m_active = false;
    bool m_inProcess = true;
    bool m_hotSeat = false;
    std::string m_currentMusic;
    std::string m_updateUrl = "wait";
    bool m_logoutPending = false;
    bool m_openingBattlePending = false;
    std::string m_accountId;
    std::string m_sid;
    std::string m_selectServer;
    std::string m_selectServerEx;
    std::shared_ptr<CBBInit> m_battleStartBoard;
    bool m_playerEntered = false;
    std::shared_ptr<Role> m_ownRole;
    std::shared_ptr<Role> m_overrideRole;
    std::shared_ptr<Battle> m_battle;
    bool m_newRegister = false;
    int m_playerId = 0;
    std::string m_userId;
    bool m_won = false;
    int m_lastBattleMode = 0;
    bool m_noticeShown = false;
    bool m_screenOpen[static_cast<int>(Screen::Count)] = {};
    bool m_hostMissing = false;
    int m_levelsGained = 0;
    bool m_openingBattleRunning = false;
    int m_serverTimeOffset = 0;
    bool m_tutorialRestore = false;
    int m_bagExtend = 0;
    std::list<bool> m_payChoices;
    int m_arrowTipState = 0;
    int m_bossHpTotal = kBossHpUnset;
    int m_bossHpLeft = kBossHpUnset;
    bool m_compete = false;
    bool m_expGained = false;
    bool m_spireUpdated = false;
    bool m_sceneChanged = false;
    std::shared_ptr<ActivityManager> m_activityManager;

    std::string m_boundAccount;
    std::string m_deviceToken;
    std::string m_pushId;
    std::vector<std::shared_ptr<ServerInfo>> m_serverList;
    int m_selectedServerId = 0;
    int m_timeZone = 0;
    int m_loadingTicket = 0;
};

// The client logic of the running application; empty before launch and
// after shutdown.
std::shared_ptr<ClientLogic> DC();
