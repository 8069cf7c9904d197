// The client logic's entry-service, server-list and login requests, and the
// request signatures.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/filters.h>
#include <crypto++/hex.h>
#include <crypto++/md5.h>

#include <algorithm>
#include <utility>

#include "Client/ClientLogic.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/CommonUI/Transferring.h"
#include "Client/CreateRoleScene/CreateRoleScene.h"
#include "Client/JavaActivity.h"
#include "Client/ServerInfo.h"
#include "Client/WebRequest.h"
#include "Client/WebSettings.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "platform/audio/Audio.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/nodes/Scene.h"

namespace {

// Requests go to one of two services: the entry service for the version check, the server list and
// account lookup, and the game service for what follows once a server is chosen.
constexpr const char* kEntryService = "velmora_entrance.asmx";
constexpr const char* kGameService = "velmora.asmx";
constexpr const char* kLanguage = "zh";
constexpr const char* kVersion = "1.8";
constexpr const char* kLastServer = "lastServer";
constexpr const char* kServerAndUser = "(Ljava/lang/String;Ljava/lang/String;)V";

// EV_LoginFailed kinds: which login the login screen sends again.
constexpr int kAccountLogin = 1;
constexpr int kSidLogin = 2;
constexpr int kDeviceLogin = 3;

// Role creation answers.
constexpr int kRoleCreated = 0;
constexpr int kInvalidName = 4;

WebRequest entryRequest(const char* method) {
    return WebRequest(WebRequest::Host::Entry, kEntryService, method);
}

WebRequest gameRequest(const char* method) {
    return WebRequest(WebRequest::Host::Game, kGameService, method);
}

engine::Scene* runningScene() {
    return engine::Director::getInstance()->getRunningScene();
}

// The role-class screen while it is the running screen.
CreateRoleScene* roleClassScreen() {
    engine::Scene* scene = runningScene();
    // The child test must precede the [0] below, which is undefined on an empty list.
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<CreateRoleScene*>(scene->getChildren()[0]);
}

// The event carries the id used for the attempt. realLoginByUid and realLoginBySid empty their
// member before sending, so the event is what still holds the id for a retry.
std::shared_ptr<GameEvent> loginFailed(int kind, const std::string& text) {
    auto event = EV_LoginFailed::create();
    event->kind = kind;
    event->text = text;
    return event;
}

std::shared_ptr<ServerInfo> findServer(const std::vector<std::shared_ptr<ServerInfo>>& list, int id) {
    // Returns the first entry with the id, or null. The list holds each id once, because
    // getServerDataResult replaces an entry that is already there.
    auto found = std::find_if(list.begin(), list.end(), [id](const std::shared_ptr<ServerInfo>& info) {
        return info->m_serverID == id;
    });
    return found == list.end() ? nullptr : *found;
}

}  // namespace

int ClientLogic::sendRequest(const WebRequest& request, void (ClientLogic::*handler)(WebAnswer&)) {
    // The handler is wrapped so that an answer arriving after the logic has become inactive is
    // dropped. Handlers sent this way need no such test of their own.
    return request.send(this, WebRequest::Handler([this, handler](WebAnswer& answer) {
                            if (m_active) (this->*handler)(answer);
                        }));
}

void ClientLogic::getVisionCheck() {
    sendRequest(entryRequest("getUpdateUrlNew")
                    .field("plantForm", getPlantFromName())
                    .field("language", kLanguage)
                    .field("version", kVersion)
                    .field("key", WebSettings::accessKey()),
                &ClientLogic::getVisionCheckResult);
}

void ClientLogic::getVisionCheckResult(WebAnswer& answer) {
    if (answer.failed()) return;
    m_updateUrl = answer.rootText();
    // An empty text means there is no update to offer, and no box is shown.
    if (m_updateUrl.empty()) return;
    // The bound account id is added to the message, read from the settings where getBindSidResult
    // stored it.
    std::string text = GameRes::resGetUIMessage("needUpdate", true) +
                       GameRes::resGetUIMessage("noticeRecallCode", true) +
                       ClientSettings::getString(ClientSettings::kBindSid);
    MessageBox2::onSetMessage(text, runningScene(), true, m_updateUrl, nullptr);
}

void ClientLogic::getServerData() {
    sendRequest(entryRequest("getServerData")
                    .field("platform", getPlantFromName())
                    .field("language", kLanguage)
                    .field("version", kVersion)
                    .field("key", WebSettings::accessKey()),
                &ClientLogic::getServerDataResult);
}

// The login screen asks again while the version check waits, so a listed
// id is replaced where it stands rather than listed twice.
void ClientLogic::getServerDataResult(WebAnswer& answer) {
    TiXmlElement* root = answer.root();
    if (!root) return;
    bool listed = false;
    int highest = 0;
    for (TiXmlElement* e = root->FirstChildElement("GroupServer"); e;
         e = e->NextSiblingElement("GroupServer")) {
        auto info = std::make_shared<ServerInfo>();
        info->fromXml(e);
        // The first id seeds the maximum, so the result is always an id from this answer. Ids 3, 7
        // and 5 give 7, and a lone -2 gives -2, where a start value of 0 would name a server that
        // is not listed.
        highest = listed ? std::max(highest, info->m_serverID) : info->m_serverID;
        listed = true;
        auto same = std::find_if(
            m_serverList.begin(), m_serverList.end(),
            [&](const std::shared_ptr<ServerInfo>& s) { return s->m_serverID == info->m_serverID; });
        if (same == m_serverList.end()) {
            m_serverList.push_back(info);
        } else {
            *same = info;
        }
    }
    // An answer without servers leaves the earlier choice and the overlay alone.
    if (!listed) return;
    int last = ClientSettings::getInteger(kLastServer);
    // A stored 0 means no earlier choice. A stored 4 is taken while server 4 is still listed;
    // otherwise the highest id of this answer wins.
    int choice = last != 0 && findServer(m_serverList, last) ? last : highest;
    answer.closeOverlay(true);
    selectServerInfo(choice);
}

void ClientLogic::selectServerInfo(int id) {
    std::shared_ptr<ServerInfo> entry = findServer(m_serverList, id);
    if (!entry) {
        // An unknown id falls back to server 0. If that is not listed either, the current
        // selection stays unchanged.
        id = 0;
        entry = findServer(m_serverList, id);
    }
    if (!entry) return;
    // The domain must be in place before dataCheck, whose request goes to the game host.
    s_myDomain = entry->m_domain;
    dataCheck();
    s_myPVPServer = entry->m_pvpServerIP;
    s_HeXieCode = entry->m_rating;
    // Stores the id actually found, which is 0 after the fallback, so that getCurrentServerInfo
    // finds the same entry.
    m_selectedServerId = id;
}

std::shared_ptr<ServerInfo> ClientLogic::getCurrentServerInfo() const {
    return findServer(m_serverList, m_selectedServerId);
}

void ClientLogic::getBindSid(const std::string& udid) {
    sendRequest(entryRequest("getSid").field("udid", udid), &ClientLogic::getBindSidResult);
}

void ClientLogic::getBindSidResult(WebAnswer& answer) {
    if (!answer.root()) return;
    // An answer with a root but no text is stored as well, which empties the bound account in the
    // settings too.
    m_boundAccount = answer.rootText();
    ClientSettings::setString(ClientSettings::kBindSid, m_boundAccount);
}

// First half of the login by device: it turns the device id into an account id. realLoginByUid
// then logs that account in on the game server.
void ClientLogic::realLoginByUidEx() {
    std::string guid = getUDID();
    sendRequest(entryRequest("loginByUidEx")
                    .field("uid", guid)
                    .field("plantform", getPlantFromName())
                    .field("langurage", kLanguage)
                    .overlayOnRunningScene(loginFailed(kDeviceLogin, guid)),
                &ClientLogic::onLoginResultEx);
}

// An answer without an account is a failed login: its box offers the retry.
void ClientLogic::onLoginResultEx(WebAnswer& answer) {
    if (answer.failed()) return;
    if (!answer.hasRootText()) {
        answer.closeOverlay(false);
        return;
    }
    // Left here for realLoginByUid to pick up. The overlay is not closed in this handler.
    m_accountId = answer.rootText();
}

void ClientLogic::realLoginByUid() {
    if (m_accountId.empty()) return;
    // Taking the id out of the member makes the call one-shot: another call does nothing until a
    // new account id has arrived.
    std::string uid = std::exchange(m_accountId, std::string());
    sendRequest(gameRequest("loginByUid")
                    .field("uid", uid)
                    .field("plantform", getPlantFromName())
                    .field("langurage", kLanguage)
                    .overlayOnRunningScene(loginFailed(kAccountLogin, uid)),
                &ClientLogic::onLoginResult);
}

void ClientLogic::realLoginBySid() {
    if (m_sid.empty()) return;
    // One-shot in the same way as the login by account id.
    std::string sid = std::exchange(m_sid, std::string());
    sendRequest(gameRequest("loginBySid")
                    .field("sid", sid)
                    .field("plantform", getPlantFromName())
                    .field("langurage", kLanguage)
                    .overlayOnRunningScene(loginFailed(kSidLogin, sid)),
                &ClientLogic::onLoginResult);
}

void ClientLogic::onLoginResult(WebAnswer& answer) {
    // Once a user id is set, a second login answer is ignored, so the player data is not requested
    // twice and the user does not change midway.
    if (answer.failed() || !m_userId.empty()) return;
    if (!answer.hasRootText()) {
        answer.closeOverlay(false);
        return;
    }
    answer.closeOverlay(true);
    // Must be set before the requests below, since registerNotify sends it right away.
    m_userId = answer.rootText();
    registerNotify();
    updateRole();
    updateDayly();
    updateSceneRecord();
    updateCultivateRecord();
    // Opens a fresh overlay for the time the player data takes. The ticket is kept so that this
    // very overlay can be closed later.
    m_loadingTicket = Transferring::onTransferring(runningScene(), true, nullptr);
    engine::Audio::getInstance()->playEffect(getStartSound());
}

void ClientLogic::registerNotify() {
    // Sent without a handler: nothing here depends on the answer, and a failure goes unnoticed.
    gameRequest("registNotify")
        .field("uid", m_userId)
        .field("deviceToken", m_deviceToken)
        .field("dpnId", m_pushId)
        .send();
}

void ClientLogic::createRole(const std::string& name, int cls) {
    WebRequest request =
        gameRequest("createRole").field("uid", m_userId).field("name", name).field("_class", cls);
    // The overlay needs the role-class screen as its parent. If another screen is running, the
    // request goes out without one.
    if (CreateRoleScene* screen = roleClassScreen()) request.overlay(screen);
    sendRequest(request, &ClientLogic::onCreateRolesult);
}

void ClientLogic::onCreateRolesult(WebAnswer& answer) {
    CreateRoleScene* screen = roleClassScreen();
    // If the player has left the screen, the answer is dropped, even one that reports success.
    if (!answer.root() || !screen) return;
    int code = answer.rootInt();
    if (code == kRoleCreated) {
        // A new role needs the same four updates as a login, because the login's own requests went
        // out before the role existed.
        updateRole();
        updateDayly();
        updateSceneRecord();
        updateCultivateRecord();
        arrivePoint("createRoleOK", m_userId, 0);
        onCreateRoleOk();
        // It waits for the player data with the login's loading overlay.
        answer.keepOverlay();
        m_loadingTicket = answer.ticket();
        return;
    }
    answer.closeOverlay(true);
    // Code 2 gives "CreateRoleError2" and code 4 gives "InvalidInputName". Any other, such as 7,
    // gives the general error.
    std::string key = code >= 1 && code <= 3 ? "CreateRoleError" + std::to_string(code)
                      : code == kInvalidName ? "InvalidInputName"
                                             : "TaskDoneError-1";
    WebAnswer::showMessage(key, screen);
}

void ClientLogic::getServerTime() {
    sendRequest(gameRequest("getServerTime"), &ClientLogic::getServerTimeResult);
}

void ClientLogic::getServerTimeResult(WebAnswer& answer) {
    long serverTime = 0;
    // A non-zero return means the text was not a readable time. The old offset then stays in
    // force.
    if (!answer.root() || API_StringToTime(answer.rootText(), serverTime) != 0) return;
    // The offset is local time minus server time. With a local clock at 1000 and the server at 940
    // it is 60, and subtracting it from the local clock gives the server's time.
    m_serverTimeOffset = static_cast<int>(engine::Clock::now() - serverTime);
}

void ClientLogic::getTimeZone() {
    sendRequest(gameRequest("getTimeZone"), &ClientLogic::getTimeZoneResult);
}

void ClientLogic::getTimeZoneResult(WebAnswer& answer) {
    if (answer.root()) m_timeZone = answer.rootInt();
}

void ClientLogic::onLoginOk() {
    tellJava("onLogin");
}

void ClientLogic::onCreateRoleOk() {
    tellJava("onRegist");
}

void ClientLogic::tellJava(const char* method) {
    // Both calls report the server id along with the user, so nothing is told until a listed
    // server is selected.
    if (!getCurrentServerInfo()) return;
    JNIEnv* env = engine::JniBridge::getEnv();
    if (!env) return;
    jstring server = engine::JniBridge::stringToJstring(env, std::to_string(m_selectedServerId));
    jstring user = engine::JniBridge::stringToJstring(env, m_userId);
    engine::JniBridge::callStaticVoidMethod(JavaActivity::kClass, method, kServerAndUser, server, user);
    // JNI frees local references when native code returns to Java, and a long-running native
    // thread may not do so for a long time. Deleting them here keeps the reference table from
    // filling up.
    env->DeleteLocalRef(server);
    env->DeleteLocalRef(user);
}

std::string ClientLogic::stringGetBattleMd5(std::string& snOut) const {
    // The remainder is written without padding: 42007 gives "7". The caller has to send exactly
    // this text, since the hash below is taken over it.
    snOut = std::to_string(engine::Random::next() % 1000);
    // User id, salt and number are joined in this order with no separator, and another order would
    // give another key.
    return stringGetMd5(m_userId + WebSettings::signingSalt() + snOut);
}

std::string ClientLogic::stringGetMd5(const std::string& text) {
    CryptoPP::Weak::MD5 md5;
    std::string digest;
    // Passing true pumps the whole text through while source is being constructed, so digest is
    // complete on the next line. Each filter owns the one attached to it, so nothing is deleted by
    // hand. md5 is used by reference and must outlive the chain, which its earlier declaration
    // ensures. The false selects lower-case hex, 32 characters in all.
    CryptoPP::StringSource source(
        text, true,
        new CryptoPP::HashFilter(md5, new CryptoPP::HexEncoder(new CryptoPP::StringSink(digest), false)));
    return digest;
}
