#pragma once

#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Client/ClientNatives.h"
#include "Client/SceneRecord.h"
#include "Model/EventOperator.h"
#include "Model/IClientLogic.h"
#include "NetWork/IDuelClient.h"
#include "platform/base/Ref.h"
#include "platform/base/WeakRef.h"
#include "platform/director/Tickable.h"

class ActivityManager;
class Battle;
class CardManager;
class CBBInit;
class Creature;
class DaylyManager;
class LoadingScene;
class NTF_BattleBegin;
class RSP_JoinBattle;
class RSP_PlayerEnter;
class RSP_RoleReady;
class Reward;
class Role;
class SEV_PvPRoleJoin;
class ServerInfo;
class Task;
class TiXmlElement;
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
    // The player's cards; an empty collection before the first player data.
    const std::shared_ptr<CardManager>& GetCardManager() const { return m_cardManager; }
    // Null before the first daily answer.
    const std::shared_ptr<DaylyManager>& getDaylyManager() const { return m_daylyManager; }
    const std::shared_ptr<ActivityManager>& getActivityManager() const { return m_activityManager; }
    SceneRecord& getSceneRecord() { return m_sceneRecord; }
    // The last map id above 100000 the scene record named.
    int getLastEventMap() const { return m_lastEventMap; }
    // An activity battle's map, entered without a scene-record answer.
    void setLastEventMap(int mapId) { m_lastEventMap = mapId; }
    // Today's scene quests by quest id.
    const std::map<int, std::shared_ptr<Task>>& getTodaySceneQuests() const { return m_todaySceneQuests; }
    // The slot numbers of the cards in training; -1 for a cleared slot.
    const std::vector<int>& getCultivateSlots() const { return m_cultivateSlots; }
    // The training record as the training screen reads and writes it:
    // before the login's answer arrives the record is empty, so it is
    // padded to one entry per place, -1 for an empty one.
    std::vector<int>& trainingRecord() {
        if (m_cultivateSlots.size() < kTrainingPlaces) m_cultivateSlots.resize(kTrainingPlaces, -1);
        return m_cultivateSlots;
    }
    static constexpr size_t kTrainingPlaces = 4;
    // The draw and gift counters of the player data ("refreshGoldCashapon",
    // "firstGoldCashapon", "fstRecharge", "freeCashapon", "freeGift").
    int getRefreshGoldCashapon() const { return m_refreshGoldCashapon; }
    void setRefreshGoldCashapon(int value) { m_refreshGoldCashapon = value; }
    int getFirstGoldCashapon() const { return m_firstGoldCashapon; }
    void setFirstGoldCashapon(int value) { m_firstGoldCashapon = value; }
    int getFstRecharge() const { return m_fstRecharge; }
    void setFstRecharge(int value) { m_fstRecharge = value; }
    int getFreeCashapon() const { return m_freeCashapon; }
    void setFreeCashapon(int value) { m_freeCashapon = value; }
    int getFreeGift() const { return m_freeGift; }
    void setFreeGift(int value) { m_freeGift = value; }
    int getRoleUnlock() const { return m_roleUnlock; }
    void setRoleUnlock(int digits) { m_roleUnlock = digits; }
    int getSkillSix() const { return m_skillSix; }
    // The sixth skill slot an item opened (the bag).
    void setSkillSix(int value) { m_skillSix = value; }
    int getGuildId() const { return m_guildId; }
    void setGuildId(int id) { m_guildId = id; }
    // The user id of the master of the player's guild ("" without one).
    const std::string& getGuildMasterUid() const { return m_guildMasterUid; }
    void setGuildMasterUid(const std::string& uid) { m_guildMasterUid = uid; }
    // The rest of the player's guild record, filled by the guild screens
    // from their answers ("" without a guild).
    const std::string& getGuildName() const { return m_guildName; }
    void setGuildName(const std::string& name) { m_guildName = name; }
    const std::string& getGuildNotice() const { return m_guildNotice; }
    void setGuildNotice(const std::string& notice) { m_guildNotice = notice; }
    const std::string& getRegistTimeModify() const { return m_registTimeModify; }
    const std::string& getRegistTime2week() const { return m_registTime2week; }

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
    bool isOpeningBattleRunning() const { return m_openingBattleRunning; }
    void setOpeningBattleRunning(bool running) { m_openingBattleRunning = running; }

    // Battles: start, entry behind the loading screen and the campaign
    // result report (ClientLogicBattle.cpp).
    // Spends a campaign battle's energy; a result of 1 starts the battle.
    void startBattleEnegy();
    // The three battle requests against the scene record's step event, at
    // the chosen level's map id.
    void schBattleBegin(float ignored, int hpOverride);
    // The opening battle of a player without a character: the demo hero
    // against NPC 12, sent at once.
    void runOpeningBattle();
    // The loading screen replaces the running scene and every picture of
    // the battle starts loading; the battle screen opens when the last has
    // reported.
    void BattlePreLoad();
    void preLoadRole(const std::shared_ptr<Role>& role);
    void preLoadCreature(const std::shared_ptr<Creature>& creature);
    // The sheet picture of a "plist" animation; nothing for any other.
    void preLoadEffect(int animationId);
    // One picture of the current preload has finished loading (or failed
    // to); the last one opens the battle screen, once per preload.
    void BattleFinishPreLoad();
    // Whether the loading screen is the current preload's: the loads of a
    // preload that a newer battle-begin replaced count for nothing.
    bool isCurrentPreload(const LoadingScene* screen) const;
    // The current preload's loading screen; null once the battle screen is
    // built.
    LoadingScene* getPreloadScreen() const { return m_preloadScreen.get(); }
    const std::vector<std::string>& getPreloadList() const { return m_preloadList; }
    int getPreloadRemaining() const { return m_preloadRemaining; }
    // Reports a won campaign battle with the hero's evaluation; its answer
    // applies and shows the rewards.
    void getReward();
    // 1 below a quarter of the hero's hit points, 2 below half, else 3; 1
    // without the hero or with a maximum of 0.
    static int evaluationOf(const std::shared_ptr<Creature>& hero);
    // Empties the texture records once a battle's pictures were loaded.
    void clearUnuseRes();
    bool areBattleTexturesLoaded() const { return m_battleTexturesLoaded; }

    // Live duels (ClientLogicDuel.cpp).
    // Reports the duel's start to the game server; its answer of 0 sends
    // the battle requests.
    void startPvP();
    // The relay connection is gone: the matchmaking gives up, a running
    // duel ends as not won on the in-process transport.
    static void leavePVPWithError();
    // The duel's end reported after the opponent left.
    void onEnemyLostPvPLeave();
    // A duel left on the server at logout.
    void onLogOutPvPLeave();
    bool isOpponentJoined() const { return m_opponentJoined; }
    void setOpponentJoined(bool joined) { m_opponentJoined = joined; }
    bool isCompete() const { return m_compete; }
    void setCompete(bool compete) { m_compete = compete; }

    // Tutorial.
    void resetTutorialStep();
    // Arms the one-shot tutorial restore when the step lies in 1..90.
    void TutorialAdjust();
    bool isTutorialRestorePending() const { return m_tutorialRestore; }
    void setTutorialRestorePending(bool pending) { m_tutorialRestore = pending; }
    // When armed, starts the step on the node and disarms.
    void TutorialRestore(engine::Node* node, int step);
    // The tutorial's automatic arrow: 0 none, 1 or 2 the kind shown, -1
    // arrows switched off while a pointer page shows.
    int getArrowTipState() const { return m_arrowTipState; }
    void setArrowTipState(int state) { m_arrowTipState = state; }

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
    int getFinished(int difficulty) override { return m_sceneRecord.getFinished(difficulty); }

    // IDuelClient.
    void enemyLostConnect() override;
    void relayConnectionLost() override;
    std::string getPVPServerHost() const override { return s_myPVPServer; }

    // Purchases and orders (ClientLogicPurchase.cpp); the first three are
    // the Java activity's natives.
    // A purchase the store confirmed, reported to the game server with
    // signature2 = MD5(order id + signing salt). Only the request's URL and
    // its length are logged: the body carries the purchase token.
    void googlePlayPayOk(const std::string& snId, const std::string& purchaseInfo,
                         const std::string& signature) override;
    // Milestone hook only.
    void onPayOk(const std::string& s1, const std::string& s2, const std::string& s3, float amount, int count,
                 const std::string& s6) override;
    // The native's take of the payment channel: 1 card payment, 0 store.
    int isSelectMyCardPay() override { return isSelectMyCardPay(true) ? 1 : 0; }
    // The oldest pending choice (true: the card-payment channel), removed
    // when taken; false, with the list untouched, when none is pending or
    // the channels are not mixed.
    bool isSelectMyCardPay(bool take);
    // The selected server mixes the two channels and the tutorial is past
    // step 69.
    static bool isUseMixMyCardGPPay();
    // Oldest first: true the card-payment channel, false the store.
    std::list<bool>& getPayChoices() { return m_payChoices; }
    // The state of a shop order, asked by the order poller; a credited
    // order updates the records and is settled, a failed one settled.
    void getOrderState(const std::string& sId);
    // The older store's purchase report; its answer changes nothing.
    void appStroePurches(const std::string& snId, const std::string& itemID, const std::string& receiptData);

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
    // The send time of the last private chat line the player read, as the
    // game server writes it ("" until one was read).
    const std::string& getLastPrivateChatTime() const { return m_lastPrivateChatTime; }
    void setLastPrivateChatTime(const std::string& time) { m_lastPrivateChatTime = time; }
    const std::string& getCurrentMusic() const { return m_currentMusic; }
    // Hot-seat play hands the device to the acting side's player.
    void setLocalPlayerId(int pid) { m_playerId = pid; }

    // What the battle screen keeps here across the battle's end, for the
    // result view, which clears it.
    static constexpr int kBossHpUnset = -99999;
    // The event boss's hit points before and after the last battle; both
    // kBossHpUnset when it was no event-boss battle.
    int getBossHpTotal() const { return m_bossHpTotal; }
    int getBossHpLeft() const { return m_bossHpLeft; }
    void setBossHp(int total, int left) {
        m_bossHpTotal = total;
        m_bossHpLeft = left;
    }
    // A loot battle (experience gained) or a spire battle ended.
    bool isExpGained() const { return m_expGained; }
    void setExpGained(bool gained) { m_expGained = gained; }
    bool isSpireUpdated() const { return m_spireUpdated; }
    void setSpireUpdated(bool updated) { m_spireUpdated = updated; }
    const std::string& getSpireFriendName() const { return m_spireFriendName; }
    void setSpireFriendName(const std::string& name) { m_spireFriendName = name; }
    // Marks the battle's pictures for the next clearUnuseRes.
    void setBattleTexturesLoaded(bool loaded) { m_battleTexturesLoaded = loaded; }
    // The campaign position chosen on the screens.
    int m_difficulty = 1;
    int m_scene = 1;
    int m_level = 1;
    int getMapId() const { return m_difficulty * 10000 + m_scene * 100 + m_level; }

    // The campaign screens.
    // A won level's id (a battle's or a sweep's) raises the highest
    // finished level of its own difficulty.
    void raiseFinished(int levelId);
    // 103100 while the player walks the event-boss map, else 0.
    int getEventMapId() const { return m_eventMapId; }
    void setEventMapId(int mapId) { m_eventMapId = mapId; }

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
    void setBoundAccount(const std::string& code) { m_boundAccount = code; }
    int getTimeZoneValue() const { return m_timeZone; }
    // The overlay that waits for the player data after a login or a role
    // creation: a failed player-data exchange closes it as failed, the
    // screen change after their answers closes it otherwise.
    int getLoadingTicket() const { return m_loadingTicket; }

    // The player data (ClientLogicPlayerData.cpp). Each answer replaces or
    // updates its records and raises its local event; a transport failure
    // keeps the records and closes the login's loading overlay as failed,
    // which a success leaves to the screen change.
    // The role, cards, quests and counters (EV_ReceiveRoleData); a document
    // without "Table" is a player without a character, who gets the
    // opening battle.
    void updateRole();
    // The daily tasks (EV_ReceiveDaylyData).
    void updateDayly();
    // The campaign progress (EV_ReceiveSceneData).
    void updateSceneRecord();
    // The cards in training.
    void updateCultivateRecord();
    // The energy (EV_ReceiveRoleData).
    void getUserEnegy();
    // A player element of an answer into a role and its cards: the own
    // player and the opponents the screens show. Columns that are missing
    // read 0 or empty; deck, spire and fate slots naming no owned card stay
    // empty.
    void readRole(const TiXmlElement* player, const std::shared_ptr<Role>& role,
                  const std::shared_ptr<CardManager>& cards);
    // The role's quests from a quest document's root, and its scene quests
    // from "SceneQuest"; nothing without an element.
    void fillQuestData(const std::shared_ptr<Role>& role, const TiXmlElement* quests);
    void filltodaySceneQuests(const TiXmlElement* quests);
    // One reward into the records, then EV_ReceiveRoleData; nothing for no
    // reward.
    void getRewardUpdate(const std::shared_ptr<Reward>& reward);
    // "svrLastUpdateTime": the server's time; "cliLastUpdateTime": now by
    // the server's clock.
    void setSvrUpdateTime(const std::string& time);
    void setCliUpdateTime();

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
    ClientLogic();

private:
    void handelTestEvent(GameEvent*) {}
    void handelRSPPlayerEnter(RSP_PlayerEnter* event);
    void handelRSPRoleReady(RSP_RoleReady* event);
    void handelBattleBegin(NTF_BattleBegin* event);
    void handelRSPJoinBattle(RSP_JoinBattle* event);
    void handelPvPRoleJoin(SEV_PvPRoleJoin* event);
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
    void onUpdateRolesult(WebAnswer& answer);
    void updateDaylyResult(WebAnswer& answer);
    void onUpdateSceneRecord(WebAnswer& answer);
    void onUpdateCultivateRecord(WebAnswer& answer);
    void GetUserEnegyResult(WebAnswer& answer);
    // False after a transport failure, which closes the loading overlay.
    bool playerDataArrived(const WebAnswer& answer);
    // Closes the loading overlay as failed while it is the open one.
    void failLoading();
    void readPlayerCounters(const TiXmlElement* table);
    void googlePlayPayOkResult(WebAnswer& answer);
    void onGetOrderStateResult(WebAnswer& answer);
    void startBattleEnegyResult(WebAnswer& answer);
    void ongetRewardRolesult(WebAnswer& answer);
    // A picture for the preload list; names that would leave the resource
    // folders are refused.
    void addPreload(const std::string& file);
    // The own role against a computer opponent: the three battle requests.
    struct ComputerBattle {
        int npcRoleId;
        int npcLevel;
        int npcPower;
        int npcHp;
        int stageId;
    };
    void startComputerBattle(const ComputerBattle& battle);
    void startPvPResult(WebAnswer& answer);
    void onEnemyLostPvPLeaveResult(WebAnswer& answer);
    void onLogOutPvPLeaveResult(WebAnswer& answer);
    // The in-process transport again after a duel.
    void backToLocalNetWork();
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
    std::string m_lastPrivateChatTime;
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
    std::vector<std::string> m_preloadList;
    int m_preloadRemaining = 0;
    engine::WeakRef<LoadingScene> m_preloadScreen;
    // The overlay over the loading screen, closed when the battle opens.
    int m_preloadTicket = 0;
    bool m_battleTexturesLoaded = false;
    int m_bossHpTotal = kBossHpUnset;
    int m_bossHpLeft = kBossHpUnset;
    bool m_expGained = false;
    bool m_spireUpdated = false;
    std::string m_spireFriendName;
    bool m_opponentJoined = false;
    bool m_compete = false;
    int m_arrowTipState = 0;

    std::shared_ptr<CardManager> m_cardManager;
    std::shared_ptr<DaylyManager> m_daylyManager;
    std::shared_ptr<ActivityManager> m_activityManager;
    std::map<int, std::shared_ptr<Task>> m_todaySceneQuests;
    int m_refreshGoldCashapon = 0;
    int m_firstGoldCashapon = 0;
    int m_fstRecharge = 0;
    int m_freeCashapon = 0;
    int m_freeGift = 0;
    std::string m_registTimeModify;
    std::string m_registTime2week;
    SceneRecord m_sceneRecord;
    int m_lastEventMap = 0;
    int m_eventMapId = 0;
    std::vector<int> m_cultivateSlots;
    int m_roleUnlock = 0;
    int m_skillSix = 0;
    int m_guildId = -1;
    std::string m_guildMasterUid;
    std::string m_guildName;
    std::string m_guildNotice;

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
