/*
 * Drives a duel search from its frame update: each frame moves the clocks, polls the lobby when
 * the countdown runs out and, while a joining device waits for its host, ticks the connection. The
 * lobby's answer picks the path: the hosting side switches transport and creates the battle at
 * once, the joining side switches and sends its events only once connected. Web answers arrive
 * later, so their handlers first check that this popup is still the one in s_pvp. Leaving runs the
 * other way: the request goes out first, and only its accepted answer restores the in-process
 * transport and removes the popup.
 */
#include "Client/CommonUI/PvP.h"

#include <tinyxml.h>

#include <algorithm>
#include <memory>

#include "Battle/Role.h"
#include "Client/CTexture2DCache.h"
#include "Client/CardManager.h"
#include "Client/ClientLogic.h"
#include "Client/CommonUI/MessageBox2.h"
#include "Client/GameApp.h"
#include "Client/WebAnswer.h"
#include "Client/WebRequest.h"
#include "Model/Events/Events.h"
#include "Model/GameRes.h"
#include "NetWork/INetWork.h"
#include "platform/audio/Audio.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/layout/LayoutReader.h"
#include "platform/layout/MemberBinding.h"

namespace {

constexpr const char* kSource = "Classes/Client/CommonUI/PvP";
constexpr const char* kGameService = "velmora.asmx";
// Answer codes of requestPvP2, read in requestPvPResult. Any other number leaves the popup as it
// is, and the next poll asks again.
constexpr int kPaired = 0;
constexpr int kBackToLocal = 5;
// The live duel and the stored-team fight both send REQ_CreateBattle and differ in its mode: 1
// with an NPC id for the duel, 3 with an opponent role for the fallback. leavePvP reports the
// duel's mode as well.
constexpr int kDuelMode = 1;
constexpr int kDuelNpc = 1;
constexpr int kFallbackMode = 3;
// Result codes of randomOffLinePvP, a separate set from the lobby's codes above.
constexpr int kFallbackAccepted = 1;
constexpr int kNoOpponentYet = 2;
constexpr int kInProcess = 0;

std::shared_ptr<ClientLogic> logic() {
    return DC();
}

// Empty while there is no client logic; the requests are still sent then, with an empty uid.
std::string userId() {
    std::shared_ptr<ClientLogic> client = logic();
    return client ? client->getUserId() : std::string();
}

// Without a running application the event is dropped silently.
void send(const std::shared_ptr<GameEvent>& event) {
    if (GameApp* app = GameApp::App()) app->sentToServer(event);
}

// The role a duel's select-role carries, marked as fighting another player.
void selectRole(const std::shared_ptr<Role>& role) {
    // A null role only skips the mark; the select-role event still goes out, carrying null.
    if (role) role->m_livePvP = true;
    auto select = REQ_SelectRole::create();
    select->role = role;
    send(select);
}

// A borrowed pointer, fetched afresh at each use and not stored, because hostRoom, joinRoom and
// backToLocal change the application's transport while the popup is open.
INetWork* currentTransport() {
    GameApp* app = GameApp::App();
    return app ? app->getNetWork().get() : nullptr;
}

// Doubles as the test for "not yet paired": hostRoom and joinRoom leave this transport and
// backToLocal returns to it. No transport at all counts as false.
bool inProcessTransport() {
    INetWork* transport = currentTransport();
    return transport && transport->getNetWorkType() == kInProcess;
}

}  // namespace

// A weak reference: the node tree keeps the popup alive, and s_pvp only tells which one is live.
engine::WeakRef<PvP> PvP::s_pvp;

PvP* PvP::create() {
    return engine::create<PvP>();
}

PvP* PvP::Load() {
    return engine::LayoutReader::read<PvP>("PvP");
}

void PvP::onSetPvP(engine::Node* node, bool addToNode) {
    engine::Audio::getInstance()->playEffect(kOpenSound);
    PvP* popup = Load();
    if (!popup) return;
    // Registered before the first requests and before it has a parent, so that isLive accepts the
    // answers. An older popup simply loses its place here and its late answers are ignored.
    s_pvp.reset(popup);
    popup->enterPvP();
    popup->setRequestPvP(kFirstPoll);
    const engine::Size& window = engine::Director::getInstance()->getWinSize();
    const engine::Size& size = popup->getContentSize();
    // The position is that of the lower left corner, hence half the popup's own size is taken off:
    // a 400 by 300 popup in a 960 by 640 window goes to (280, 170).
    popup->setPosition(window.width / 2 - size.width / 2, window.height / 2 - size.height / 2);
    engine::Node* parent = addToNode ? node : (node ? node->getParent() : nullptr);
    if (parent) parent->addChild(popup);
}

void PvP::resetPvP() {
    if (PvP* popup = s_pvp.get()) popup->reEnterPvP();
}

void PvP::reset() {
    s_pvp.reset();
}

// Touches neither clocks nor transport, so the polling that is already running carries on by
// itself.
void PvP::reEnterPvP() {
    engine::log("PvP: the opponent left before the duel; matchmaking goes on");
}

// Sets the seconds until the next poll, not the interval: once that poll is sent, update goes back
// to kPollInterval. Stopping is therefore just a very long countdown.
void PvP::setRequestPvP(double seconds) {
    m_pollCountdown = seconds;
}

std::string PvP::getPngNumber(int digit) {
    return "fg_shuzi_" + std::to_string(digit) + ".png";
}

bool PvP::init() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    setTouchPriority(kTouchPriority);
    return true;
}

bool PvP::onTouchBegan(engine::Touch*) {
    return true;
}

void PvP::onEnter() {
    engine::Layer::onEnter();
    // The allowance is the extra seconds added to kFallbackAfter before the fallback is tried;
    // each entry starts again from none.
    m_fallbackAllowance = 0;
    m_fallbackSent = false;
    scheduleUpdate();
}

void PvP::onExit() {
    unscheduleUpdate();
    m_connectClock = 0;
    m_connectState = kWaiting;
    m_pollCountdown = kStoppedPoll;
    m_waitedSeconds = 0;
    m_waitingClock = 0;
    // Only the live popup may clear the reference: a newer one may have taken it already, and
    // clearing it then would make the new popup ignore its own answers.
    if (s_pvp.get() == this) s_pvp.reset();
    engine::Layer::onExit();
}

// ---- The frame ----

void PvP::update(float dt) {
    m_pollCountdown -= dt;
    setPvPWaitingTime(dt);
    // The test is strictly below zero and the overshoot is not carried over. With frames of 0.25
    // s, four bring 1.0 down to exactly 0 and send nothing; the fifth sends the poll.
    if (m_pollCountdown < 0) {
        requestPvP();
        m_pollCountdown = kPollInterval;
    }
    if (m_connectState == kConnecting) connecting(dt);
}

void PvP::connecting(float dt) {
    m_connectClock += dt;
    // The transport is ticked before the checks below, so they see what this frame's tick brought
    // in.
    if (INetWork* transport = currentTransport()) transport->tick(0);
    std::shared_ptr<ClientLogic> client = logic();
    if (!client) return;
    // The host is gone: the flag is cleared so that it is handled once, then the device enters the
    // lobby again and polls after 2 s. The return skips the time limit and the join for this
    // frame.
    if (client->isHostMissing()) {
        client->setHostMissing(false);
        setRequestPvP(kFirstPoll);
        enterPvP();
        return;
    }
    // Time spent connecting must not count as time without an opponent, so the allowance grows
    // along with the waiting clock. After 18 s of waiting, 8 of them connecting, the fallback
    // limit stands at 23 s.
    m_fallbackAllowance += dt;
    if (m_connectClock > kConnectLimit) {
        pvpLeaveWithError();
        return;
    }
    // All of these must hold before the join: a relay transport, an open connection and a player
    // who has entered. Otherwise nothing changes and the next frame tests again, until
    // kConnectLimit ends it.
    INetWork* transport = currentTransport();
    if (!transport || transport->getNetWorkType() == kInProcess || !transport->isConnect() ||
        !client->isPlayerEntered())
        return;
    // Leaving kConnecting first means update no longer calls this method, so the events below go
    // out once. The role is selected before the request to join the battle.
    m_connectState = kJoined;
    sendHostPvP(m_hostValue);
    selectRole(client->getLocalRole());
    send(REQ_RandomJoinBattle::create());
}

void PvP::setPvPWaitingTime(double dt) {
    m_waitingClock += dt;
    // Cut down to whole seconds, which the fallback test compares: with no allowance 15 is not yet
    // more than 15, so the request goes out at 16.
    m_waitedSeconds = static_cast<int>(m_waitingClock);
    showClock();
    showRing();
    // Only a device still waiting in-process falls back: one that hosts a
    // room or connects to one already has its opponent.
    if (!m_fallbackSent && m_connectState == kWaiting && inProcessTransport() &&
        m_waitedSeconds > m_fallbackAllowance + kFallbackAfter) {
        // Set before the request so that the following frames do not repeat it while the answer is
        // on its way; onRandomChallengeResult clears it.
        m_fallbackSent = true;
        onRandomChallenge();
    }
}

void PvP::showClock() {
    // Past the limit the clock stays at 99:59 while the real count goes on. 75 s splits into 1
    // minute and 15 seconds, so the digits are 0, 1, 1, 5.
    const int shown = std::min(m_waitedSeconds, kLongestShown);
    const int minutes = shown / 60;
    const int seconds = shown % 60;
    const int digits[] = {minutes / 10, minutes % 10, seconds / 10, seconds % 10};
    for (int place = 0; place < 4; ++place) {
        engine::Sprite* sprite = getDigit(place);
        engine::SpriteFrame* frame = sprite ? findFrame(getPngNumber(digits[place])) : nullptr;
        // A missing digit sprite or picture leaves that place as it was; the other places are
        // still updated.
        if (frame) sprite->setDisplayFrame(frame);
    }
}

void PvP::showRing() {
    if (!m_ring) return;
    // Worked through: 1 s is 40 units, half of a half turn, so 50 percent. 2.5 s is 100 units: the
    // step is 20 or 25 percent, and being on the way back it shows 75.
    const int units = static_cast<int>(m_waitingClock * kRingUnitsPerSecond);
    const int step = units % kRingHalfTurn;
    float percent = static_cast<float>(step) / kRingHalfTurn * 100;
    // On an exact half turn the remainder is 0, which would show an empty ring at its fullest
    // moment. 80 units (2 s) must give 100 and 160 units (4 s) give 0.
    if (m_waitingClock > 0 && step == 0) percent = units % kRingCycle != 0 ? 100 : 0;
    const bool backwards = units % kRingCycle > kRingHalfTurn;
    m_ring->setReverseDirection(backwards);
    m_ring->setPercentage(backwards ? 100 - percent : percent);
}

engine::Sprite* PvP::getDigit(int place) const {
    const engine::RefPtr<engine::Sprite>* digits[] = {&m_sprMinute1, &m_sprMinute2, &m_sprSecond1,
                                                      &m_sprSecond2};
    return place >= 0 && place < 4 ? digits[place]->get() : nullptr;
}

// ---- The lobby ----

bool PvP::isLive(const char* method) const {
    // Compares with the live popup rather than testing for null, so an answer to an older popup is
    // refused even while a newer one is open.
    if (s_pvp.get() == this) return true;
    engine::log("PvP: %s answered a popup that is no longer open", method);
    return false;
}

void PvP::enterPvP() {
    WebRequest(WebRequest::Host::Game, kGameService, "enterPvP").field("uid", userId()).send();
}

void PvP::requestPvP() {
    WebRequest(WebRequest::Host::Game, kGameService, "requestPvP2")
        .field("uid", userId())
        .send(this, &PvP::requestPvPResult);
}

void PvP::requestPvPResult(WebAnswer& answer) {
    const TiXmlElement* root = answer.failed() ? nullptr : answer.result("PvPResult");
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    // Code 0 means paired, so a result without text has to be turned away before it is read as a
    // number.
    if (!WebAnswer::hasText(result) || !isLive("requestPvP2")) return;
    switch (WebAnswer::number(result)) {
        case kPaired: {
            const int host = WebAnswer::childInt(root, "host");
            const std::string room = WebAnswer::childText(root, "room");
            // Polling goes on after the pairing, so the same answer may come again. The transport
            // test stops it from making or joining the room twice, since the first answer already
            // left the in-process transport.
            if (host == 0 || room.empty() || !inProcessTransport()) return;
            // From here Cancel stays off until pvpLeaveWithError turns it on again.
            if (m_pvpCancel) m_pvpCancel->setEnabled(false);
            if (host == kHostSide) {
                hostRoom(room);
            } else if (host == kJoiningSide) {
                joinRoom(room);
            }
            break;
        }
        case kBackToLocal:
            backToLocal();
            // Each such answer also puts the fallback off by 5 s: once, and the limit of 15 s
            // becomes 20.
            m_fallbackAllowance += kExtraAllowance;
            break;
        default:
            break;
    }
}

// The host's duel starts when the joining player's role reaches its battle
// server (the client logic's SEV_PvPRoleJoin): the popup made the battle, so
// the local-network flag is off and that answer only starts it.
void PvP::hostRoom(const std::string& room) {
    std::shared_ptr<ClientLogic> client = logic();
    GameApp* app = GameApp::App();
    if (!client || !app) return;
    client->setInProcess(false);
    // The transport is switched before the events are sent, and the role is selected before the
    // battle that uses it is created. The lobby is told last.
    app->useP2PServer(room);
    selectRole(client->getLocalRole());
    auto create = REQ_CreateBattle::create();
    create->npcRoleId = kDuelNpc;
    create->mode = kDuelMode;
    send(create);
    sendHostPvP(kHostSide);
}

void PvP::joinRoom(const std::string& room) {
    std::shared_ptr<ClientLogic> client = logic();
    GameApp* app = GameApp::App();
    if (!client || !app) return;
    client->setInProcess(false);
    app->useP2PClient(room);
    // Only marks the start of connecting: the join events wait for an open connection, which
    // connecting tests frame by frame.
    doConnectHost(kJoiningSide);
}

void PvP::doConnectHost(int host) {
    m_connectState = kConnecting;
    m_hostValue = host;
}

void PvP::sendHostPvP(int host) {
    WebRequest(WebRequest::Host::Game, kGameService, "hostPvP")
        .field("uid", userId())
        .field("host", host)
        .send();
}

void PvP::backToLocal() {
    if (GameApp* app = GameApp::App()) app->useLocalNetWork();
    std::shared_ptr<ClientLogic> client = logic();
    // Without client logic only the transport is changed back; the role's mark and the in-process
    // flag belong to the client.
    if (!client) return;
    if (const std::shared_ptr<Role>& own = client->getOwnRole()) own->m_livePvP = false;
    client->setInProcess(true);
}

// ---- The offline fallback ----

void PvP::onRandomChallenge() {
    WebRequest(WebRequest::Host::Game, kGameService, "randomOffLinePvP")
        .field("sender_uid", userId())
        .send(this, &PvP::onRandomChallengeResult);
}

void PvP::onRandomChallengeResult(WebAnswer& answer) {
    // Cleared first, so that every early return below leaves the fallback free to be tried again.
    // Only an accepted opponent sets it once more, which keeps a second fight from being
    // requested.
    m_fallbackSent = false;
    if (!answer.readable() || !isLive("randomOffLinePvP")) return;
    const TiXmlElement* root = answer.root();
    const TiXmlElement* table = root->FirstChildElement("Table");
    std::shared_ptr<ClientLogic> client = logic();
    if (!table || !client) return;
    switch (WebAnswer::childInt(root, "result")) {
        case kFallbackAccepted: {
            // A team with no column is no opponent.
            if (!table->FirstChildElement()) {
                engine::log("PvP: the random opponent's table is empty");
                return;
            }
            auto opponent = std::make_shared<Role>();
            client->readRole(table, opponent, std::make_shared<CardManager>());
            // The events go in this order: own role, battle, start. The battle is created with its
            // opponent in it, so no joining player is waited for.
            selectRole(client->getOwnRole());
            opponent->m_livePvP = true;
            auto create = REQ_CreateBattle::create();
            create->mode = kFallbackMode;
            create->opponentRole = opponent;
            send(create);
            send(REQ_StartBattle::create());
            m_fallbackSent = true;
            break;
        }
        case kNoOpponentYet:
            // Puts the next try off by 5 s: after one at 16 s the limit is 20, so the next goes
            // out at 21.
            m_fallbackAllowance += kExtraAllowance;
            break;
        default:
            break;
    }
}

// ---- Leaving ----

void PvP::onPvPCancel(engine::Ref*) {
    engine::Audio::getInstance()->playEffect(kButtonSound);
    leavePvP();
}

// Only asks to leave: the popup stays up and the transport is unchanged until the answer is
// accepted.
void PvP::leavePvP() {
    std::shared_ptr<ClientLogic> client = logic();
    WebRequest(WebRequest::Host::Game, kGameService, "leavePvP")
        .field("uid", userId())
        .field("isWinner", -1)
        .field("battleMod", kDuelMode)
        .field("key", 0)
        .field("sn", 0)
        .field("isCompete", client && client->isCompete() ? 1 : 0)
        .send(this, &PvP::onPvPLeaveResult);
}

void PvP::onPvPLeaveResult(WebAnswer& answer) {
    const TiXmlElement* root = answer.failed() ? nullptr : answer.result("LeavePvPResult");
    const TiXmlElement* result = root ? root->FirstChildElement("result") : nullptr;
    if (!result || !isLive("leavePvP")) return;
    // The unsigned cast lets one test refuse negative codes too: -1 becomes a huge number. Only 0
    // and 1 close the popup.
    const unsigned code = static_cast<unsigned>(WebAnswer::number(result));
    if (code > 1) return;
    backToLocal();
    onPvPClosed();
}

void PvP::onPvPClosed() {
    // Removal may drop the last other reference; this one keeps the object alive for the lines
    // after it.
    engine::RefPtr<PvP> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
    if (s_pvp.get() == this) s_pvp.reset();
    m_waitedSeconds = 0;
    m_waitingClock = 0;
}

void PvP::pvpLeaveWithError() {
    leavePvP();
    MessageBox2::onSetMessage(GameRes::resGetUIMessage("PvPError1", true), this, false, "", nullptr);
    m_connectClock = 0;
    // Back to waiting ends the connecting frames, so the error is raised once. The popup itself
    // goes when the leave answer arrives.
    m_connectState = kWaiting;
    setRequestPvP(kStoppedPoll);
    // Cancel was disabled by the pairing: it is the way out again.
    if (m_pvpCancel) m_pvpCancel->setEnabled(true);
}

// ---- Layout ----

bool PvP::assignMember(engine::Ref*, const std::string& memberName, engine::Node* node) {
    ENGINE_BIND_MEMBER(kSource, memberName, node, "pvpCancel", m_pvpCancel);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprMinute1", m_sprMinute1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprMinute2", m_sprMinute2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSecond1", m_sprSecond1);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "sprSecond2", m_sprSecond2);
    ENGINE_BIND_MEMBER(kSource, memberName, node, "routingSpr1", m_routingSpr1);
    return false;
}

engine::Selector<engine::Ref*> PvP::resolveControlSelector(engine::Ref*, const std::string& selectorName) {
    if (selectorName == "onPvPCancel") return engine::selector(this, &PvP::onPvPCancel);
    return {};
}

void PvP::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    setZOrder(kZOrder);
    if (engine::SpriteFrame* frame = findFrame(kRingFrame)) {
        // Without the ring's picture there is no ring, which showRing allows for. The layout's own
        // sprite only lends its position.
        m_ring = engine::ProgressTimer::create(engine::Sprite::createWithSpriteFrame(frame));
        m_ring->setType(engine::ProgressTimerType::Radial);
        m_ring->setPercentage(0);
        if (m_routingSpr1) m_ring->setPosition(m_routingSpr1->getPosition());
        addChild(m_ring.get());
    }
    if (m_pvpCancel) m_pvpCancel->setTouchPriority(kCancelPriority);
}
