/*
 * Holds the player's session and links the game's parts to it. init readies the resources, the
 * local and remote event routes and the shared instances, and shutdown undoes the registrations;
 * m_active marks the span between them. Local events go through m_localBus, remote ones through
 * GameApp, and the handlers here take the player id and the own role's ids from them. tick also
 * carries out a pending logout or opening battle. The time functions convert between seconds,
 * broken-down time and text, with a server offset taken off the device clock.
 */
#include "Client/ClientLogic.h"

#include <cryptopp/osrng.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "Battle/Battle.h"
#include "Battle/Role.h"
#include "Client/CardManager.h"
#include "Client/ClientSettings.h"
#include "Client/CommonUI/Tutorial.h"
#include "Client/ActivityScene/ActivityManager.h"
#include "Client/Dayly/DaylyManager.h"
#include "Client/GameAnimationManager.h"
#include "Client/GameApp.h"
#include "Client/JavaActivity.h"
#include "Client/LayoutClasses.h"
#include "Client/LoginScene/LoginScene.h"
#include "Client/ShopScene/OrderManager.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "Model/XmlRead.h"
#include "platform/audio/Audio.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/director/Director.h"
#include "platform/files/FileUtils.h"
#include "platform/jni/JniBridge.h"
#include "platform/nodes/Node.h"
#include "platform/textures/SpriteFrameCache.h"

std::string ClientLogic::s_myDomain;
std::string ClientLogic::s_myPVPServer;
int ClientLogic::s_HeXieCode = 0;

namespace {

constexpr const char* kSheets[] = {"ui/UI1.plist", "ui/UI2.plist", "ui/UI3.plist", "ui/UI4.plist",
                                   "langruage/UIlang.plist"};

// Broken-down time with a full year and months 1-12, from seconds.
std::tm fullTime(std::time_t seconds, bool local) {
    std::tm out{};
    if (local) {
        localtime_r(&seconds, &out);
    } else {
        gmtime_r(&seconds, &out);
    }
    // The struct leaves here with the real year and month, not in the form the C library expects:
    // March 2020 is 2020 and 3, not 120 and 2. It must go through fullTimeSeconds to become
    // seconds again.
    out.tm_year += 1900;
    out.tm_mon += 1;
    out.tm_isdst = 0;
    return out;
}

// Seconds of a broken-down time with a full year and months 1-12.
std::time_t fullTimeSeconds(const std::tm* t) {
    std::tm c = *t;
    c.tm_year -= 1900;
    c.tm_mon -= 1;
    return ClientLogic::my_timegm(&c);
}

// Digits only, 1 to 4 of them: a field of a date or a time.
bool readField(const std::string& text, int& value) {
    // Four digits at most keep atoi within range, and the digit test refuses signs and blanks.
    if (text.empty() || text.size() > 4) return false;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    value = std::atoi(text.c_str());
    return true;
}

// "a<sep>b<sep>c" into three fields.
bool readTriple(const std::string& text, char sep, int (&fields)[3]) {
    size_t first = text.find(sep);
    if (first == std::string::npos) return false;
    size_t second = text.find(sep, first + 1);
    if (second == std::string::npos) return false;
    // The third field takes all the rest, so a fourth part is refused: in "1-2-3-4" it is "3-4",
    // which fails the digit test. The fields may be partly written by then.
    return readField(text.substr(0, first), fields[0]) &&
           readField(text.substr(first + 1, second - first - 1), fields[1]) &&
           readField(text.substr(second + 1), fields[2]);
}

}  // namespace

std::shared_ptr<ClientLogic> DC() {
    return GameApp::DC();
}

ClientLogic* ClientLogic::create() {
    return engine::createWith<ClientLogic>([](ClientLogic*) { return true; });
}

ClientLogic::ClientLogic()
    : m_cardManager(std::make_shared<CardManager>()),
      m_activityManager(std::make_shared<ActivityManager>()) {}

ClientLogic::~ClientLogic() = default;

void ClientLogic::init() {
    m_active = true;
    getVisionCheck();
    m_localBus.install(EventCallback(1, EventHandler(this, &ClientLogic::handelTestEvent)));
    bindRemoteEvents(true);
    LayoutClasses::registerAll();
    GameAnimationManager::installLoadHook();
    GameRes::loadRes(false);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* sheet : kSheets) frames->addSpriteFramesWithFile(sheet);
    m_currentMusic.clear();
    m_updateUrl = "wait";
    m_noticeShown = false;
    setScreenOpen(Screen::CardMenu, false);
    m_newRegister = true;
    m_levelsGained = 0;
    m_logoutPending = false;
    IClientLogic::setInstance(this);
    // shared_from_this needs a shared_ptr that already owns this object, so init cannot be called
    // from the constructor.
    ClientNatives::setInstance(shared_from_this());
}

void ClientLogic::shutdown() {
    if (!m_active) return;
    m_active = false;
    bindRemoteEvents(false);
    m_localBus.clear();
    // A shared instance is cleared only while it is still this object, so a newer one that has
    // taken its place stays registered.
    if (IClientLogic::getInstance() == this) IClientLogic::setInstance(nullptr);
    if (ClientNatives::getInstance() == this) ClientNatives::setInstance(nullptr);
    m_battle.reset();
    m_battleStartBoard.reset();
    m_ownRole.reset();
    m_overrideRole.reset();
}

void ClientLogic::bindRemoteEvents(bool install) {
    GameApp* app = GameApp::App();
    if (!app) return;
    // One list serves both directions, so each handler installed by init is also removed by
    // shutdown.
    const EventCallback registrations[] = {
        EventCallback(this, &ClientLogic::handelRSPJoinBattle),
        EventCallback(this, &ClientLogic::handelRSPPlayerEnter),
        EventCallback(this, &ClientLogic::handelRSPRoleReady),
        EventCallback(this, &ClientLogic::handelBattleBegin),
        EventCallback(this, &ClientLogic::handelPvPRoleJoin),
    };
    for (const EventCallback& registration : registrations) {
        if (install) {
            app->installRemoteEventHandle(registration);
        } else {
            app->uninstallRemoteEventHandle(registration);
        }
    }
}

void ClientLogic::tick(unsigned long ms) {
    if (!m_active) return;
    OrderManager::getInstance()->tick(static_cast<int>(ms));
    // The PvP leave and the tutorial reset come before the scene is replaced. If both flags are
    // set, the login scene is requested first and the opening battle runs in the same tick.
    if (m_logoutPending) {
        onLogOutPvPLeave();
        resetTutorialStep();
        engine::Director::getInstance()->replaceScene(LoginScene::scene());
        m_logoutPending = false;
    }
    if (m_openingBattlePending) {
        runOpeningBattle();
        m_openingBattlePending = false;
    }
}

void ClientLogic::notify(const std::shared_ptr<GameEvent>& event) {
    if (event) m_localBus.notify(event.get());
}

void ClientLogic::installLocalEventHandle(const EventCallback& registration) {
    m_localBus.install(registration);
}

void ClientLogic::uninstallLocalEventHandle(const EventCallback& registration) {
    m_localBus.uninstall(registration);
}

void ClientLogic::sentToServer(const std::shared_ptr<GameEvent>& event) {
    if (!m_active || !event) return;
    event->pid = m_playerId;
    if (GameApp* app = GameApp::App()) app->sentToServer(event);
}

void ClientLogic::receiveServerEvent(const std::shared_ptr<GameEvent>& event) {
    if (!m_active) return;
    if (GameApp* app = GameApp::App()) app->receiveServerEvent(event.get());
}

void ClientLogic::handelRSPPlayerEnter(RSP_PlayerEnter* event) {
    // sentToServer stamps this id on later events, and getCurrentRole uses it to find the player's
    // role in a battle.
    m_playerId = event->playerId;
    m_playerEntered = true;
}

void ClientLogic::handelRSPRoleReady(RSP_RoleReady* event) {
    if (!m_ownRole) {
        engine::log("RSP_RoleReady for role %d dropped: no own role", event->roleId);
        return;
    }
    // The ids go to the own role, even while getLocalRole is answering with an override role.
    m_ownRole->m_objectId = event->roleId;
    m_ownRole->m_side = event->side;
}

std::shared_ptr<Role> ClientLogic::getCurrentRole() const {
    return m_battle ? m_battle->findPlayerRole(m_playerId) : nullptr;
}

std::shared_ptr<Role> ClientLogic::getLocalRole() {
    return m_overrideRole ? m_overrideRole : m_ownRole;
}

int ClientLogic::getVipRank(int points) const {
    int rank = 0;
    for (const auto& [id, row] : GameRes::s_vipRes) {
        // Stops at the first row above the points, so the rows must rise by unlocknum: with
        // thresholds 0, 100 and 300, 150 points give the id of the 100 row. Below the first
        // threshold the rank is 0.
        if (xml::intOr(row, "unlocknum", 0) > points) break;
        rank = id;
    }
    return rank;
}

void ClientLogic::calcLeadership(int glory) {
    std::shared_ptr<Role> role = getLocalRole();
    const TiXmlElement* root = GameRes::getGloryDoc().RootElement();
    if (!role || !root) return;
    for (const TiXmlElement* row = root->FirstChildElement(); row; row = row->NextSiblingElement()) {
        // Each reached row that sets the leadership overwrites the value of the one before, so the
        // last of them decides. The rows must rise by gloryPoint, because the loop stops at the
        // first one above glory.
        if (xml::intOr(row, "gloryPoint", 0) > glory) break;
        const TiXmlElement* effect = row->FirstChildElement("Effect");
        const TiXmlElement* first = effect ? effect->FirstChildElement() : nullptr;
        if (first && first->ValueStr() == "SetLeadership") xml::readInt(first, "nValue", role->m_leader);
    }
}

std::string ClientLogic::getStartSound() const {
    return engine::Random::next() % 2 ? "soundeff/system_01_b.mp3" : "soundeff/system_01_a.mp3";
}

void ClientLogic::changeBGM(const std::string& name) {
    // Asking for the current track again lets it play on instead of starting it over.
    if (name == m_currentMusic) return;
    m_currentMusic = name;
    std::string file = engine::FileUtils::getInstance()->fullPathForFilename("music/" + name + ".mp3");
    engine::Audio::getInstance()->playBackgroundMusic(file, true);
}

std::string ClientLogic::getUDID() {
    std::string guid = ClientSettings::getString(ClientSettings::kBindGuid);
    // The stored GUID wins, so the login identity stays the same between runs; a new one is made
    // when none is stored, and saved before it is returned.
    if (!guid.empty()) return guid;
    guid = CreateHex();
    ClientSettings::setString(ClientSettings::kBindGuid, guid);
    return guid;
}

// The GUID is the device login's credential: it is drawn from the system's
// entropy, not from the game's random numbers, which stay as they are.
std::string ClientLogic::CreateHex() {
    engine::log("myid:!!!!%s", getUUID().c_str());
    CryptoPP::AutoSeededRandomPool entropy;
    std::string guid;
    for (int i = 0; i < 8; ++i) {
        char part[16];
        // Each part has at least 4 digits and at most 8: 42 becomes "002a" and 0x7fffffff becomes
        // "7fffffff". The whole text is therefore 32 to 64 characters long, and 16 bytes hold one
        // part with its terminator.
        std::snprintf(part, sizeof part, "%0*x", 4,
                      static_cast<unsigned>(entropy.GenerateWord32(0, 0x7fffffff)));
        guid += part;
    }
    return guid;
}

std::string ClientLogic::getUUID() {
    std::string uuid;
    engine::JniBridge::callStaticStringMethod(JavaActivity::kClass, "getDeviceUUid", uuid);
    return uuid;
}

void ClientLogic::resetTutorialStep() {
    Tutorial::retTutorialStep();
}

void ClientLogic::TutorialAdjust() {
    int step = Tutorial::getTutorialStep();
    // A tutorial standing between steps 1 and 90 is marked for TutorialRestore, which clears the
    // mark and so restores once.
    if (step >= 1 && step <= 90) m_tutorialRestore = true;
}

void ClientLogic::TutorialRestore(engine::Node* node, int step) {
    if (!m_tutorialRestore) return;
    m_tutorialRestore = false;
    Tutorial::onSetTutorial(node, step);
}

void ClientLogic::removeChildCallBack(engine::Node*, void* child) {
    // The void pointer must have been made from an engine::Node pointer; the cast cannot check it.
    if (child) static_cast<engine::Node*>(child)->removeFromParentAndCleanup(true);
}

void ClientLogic::arrivePoint(const std::string&, const std::string&, int) {}

void ClientLogic::GetTime(long& t) const {
    t = static_cast<long>(engine::Clock::now()) - m_serverTimeOffset;
}

void ClientLogic::GetTime(std::tm& out, bool corrected) const {
    std::time_t now = engine::Clock::now();
    if (corrected) now -= m_serverTimeOffset;
    out = fullTime(now, false);
}

void ClientLogic::GetLocalTime(std::tm* out) const {
    long now = 0;
    // Server-corrected time in the device's time zone, unlike the GetTime overload that fills a
    // std::tm in UTC.
    GetTime(now);
    *out = fullTime(static_cast<std::time_t>(now), true);
}

std::time_t ClientLogic::my_timegm(std::tm* t) {
    // Takes the C form (years since 1900, months from 0) and reads it as UTC, whatever the
    // device's zone.
    return timegm(t);
}

long ClientLogic::timeSub2(std::tm* a, std::tm* b) {
    return static_cast<long>(fullTimeSeconds(a) - fullTimeSeconds(b));
}

void ClientLogic::timeSub(std::tm* a, std::tm* b, std::tm& out) {
    std::time_t seconds = timeSub2(a, b);
    std::tm span{};
    gmtime_r(&seconds, &span);
    out = std::tm{};
    // The difference was read as a date from 1970 on, and the start date is now taken off: 90000
    // seconds are 2 January 1970 01:00, which gives 0 years, 0 months, 1 day and 1 hour. Months
    // have calendar lengths, so 31 days count as one month.
    out.tm_year = span.tm_year + 1900 - 1970;
    out.tm_mon = span.tm_mon;
    out.tm_mday = span.tm_mday - 1;
    out.tm_hour = span.tm_hour;
    out.tm_min = span.tm_min;
    out.tm_sec = span.tm_sec;
}

void ClientLogic::API_TimeToString(std::string& out, const long& t) {
    std::tm utc = fullTime(static_cast<std::time_t>(t), false);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", utc.tm_year, utc.tm_mon, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    out = text;
}

int ClientLogic::API_StringToTime(const std::string& s, long& t) {
    char sep = s.find('-') != std::string::npos ? '-' : '/';
    size_t blank = s.find(' ');
    int date[3] = {};
    int clock[3] = {};
    bool ok = readTriple(s.substr(0, blank), sep, date);
    // Without a blank the clock fields stay 0, so a bare date means midnight UTC; a blank must be
    // followed by a full time.
    if (ok && blank != std::string::npos) ok = readTriple(s.substr(blank + 1), ':', clock);
    if (!ok) {
        engine::log("strDateStr[%s] err \n", s.c_str());
        return -1;
    }
    std::tm parsed{};
    parsed.tm_year = date[0] - 1900;
    parsed.tm_mon = date[1] - 1;
    parsed.tm_mday = date[2];
    parsed.tm_hour = clock[0];
    parsed.tm_min = clock[1];
    parsed.tm_sec = clock[2];
    t = static_cast<long>(my_timegm(&parsed));
    return 0;
}

std::string ClientLogic::getGtimePassedNow(const std::string& date) const {
    long now = 0;
    GetTime(now);
    // Starting from now makes an unreadable date count as zero seconds ago, which gives the
    // one-minute text, as does a date in the future.
    long then = now;
    API_StringToTime(date, then);
    std::string minutes = GameRes::resGetUIMessage("AvengeItem13", true);
    if (now - then < 60) return "1" + minutes;
    std::tm a = fullTime(static_cast<std::time_t>(now), false);
    std::tm b = fullTime(static_cast<std::time_t>(then), false);
    std::tm span{};
    timeSub(&a, &b, span);
    const struct {
        int amount;
        const char* key;
    } units[] = {{span.tm_year, "AvengeItem9"},
                 {span.tm_mon, "AvengeItem10"},
                 {span.tm_mday, "AvengeItem11"},
                 {span.tm_hour, "AvengeItem12"}};
    // The largest unit above zero is named alone: 3 hours and 20 minutes give 3 with the hour
    // text. Below one hour the minutes are used.
    for (const auto& unit : units) {
        if (unit.amount > 0) return std::to_string(unit.amount) + GameRes::resGetUIMessage(unit.key, true);
    }
    return std::to_string(span.tm_min) + minutes;
}
