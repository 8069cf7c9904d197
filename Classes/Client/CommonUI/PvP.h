#pragma once

#include <string>

#include "platform/base/RefPtr.h"
#include "platform/base/WeakRef.h"
#include "platform/controls/ControlButton.h"
#include "platform/layout/MemberAssigner.h"
#include "platform/layout/NodeLoadedListener.h"
#include "platform/layout/SelectorResolver.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/ProgressTimer.h"
#include "platform/nodes/Sprite.h"

class WebAnswer;

// The live-duel matchmaking popup, from the layout "PvP" (its loader is
// registered at start-up with the other layout classes). While it is open
// it asks the game server's lobby once a second whether this device was
// paired; named host or joining side of a room, it switches the application
// to that relay transport and sends the events that create or join the duel
// battle. It shows the time waited as mm:ss and a ring that winds and
// unwinds every 4 s. When no opponent turns up in time it fights a random
// player's stored team in-process instead. One popup is live at a time.
class PvP : public engine::Layer,
            public engine::SelectorResolver,
            public engine::MemberAssigner,
            public engine::NodeLoadedListener {
public:
    static constexpr int kZOrder = 14;
    static constexpr int kTouchPriority = 1;
    static constexpr int kCancelPriority = 0;
    static constexpr double kFirstPoll = 2.0;
    static constexpr double kPollInterval = 1.0;
    static constexpr double kUnarmedPoll = 1000000.0;
    static constexpr double kStoppedPoll = 10000.0;
    static constexpr double kFallbackAfter = 15.0;
    static constexpr double kExtraAllowance = 5.0;
    static constexpr double kConnectLimit = 15.0;
    // The ring: 40 units a second, a half turn of 80 units, a cycle of 160.
    static constexpr int kRingUnitsPerSecond = 40;
    static constexpr int kRingHalfTurn = 80;
    static constexpr int kRingCycle = 160;
    // The clock shows at most 99:59.
    static constexpr int kLongestShown = 99 * 60 + 59;
    static constexpr int kHostSide = 1;
    static constexpr int kJoiningSide = 2;
    enum ConnectState { kWaiting = 0, kConnecting = 1, kJoined = 2 };
    static constexpr const char* kOpenSound = "soundeff/soundeff_0003.mp3";
    static constexpr const char* kButtonSound = "soundeff/soundeff_0001.mp3";
    static constexpr const char* kRingFrame = "JJC_fuwenhuan.png";

    static PvP* create();
    // Reads the layout "PvP".
    static PvP* Load();
    // Opens a new live popup, centred, on the node (addToNode) or on its
    // parent, and enters the lobby; nothing is added without that node.
    static void onSetPvP(engine::Node* node, bool addToNode);
    // The live popup, or null.
    static PvP* getPvP() { return s_pvp.get(); }
    // The relay lost the opponent before the duel began: matchmaking goes
    // on as it was.
    static void resetPvP();
    // Tests: no live popup.
    static void reset();

    // Gives up after a connection failure: leaves the lobby, shows
    // "PvPError1" on the popup's parent and stops polling.
    void pvpLeaveWithError();
    void reEnterPvP();
    void setRequestPvP(double seconds);
    void setPvPWaitingTime(double dt);
    void doConnectHost(int host);
    void onPvPClosed();
    // The file of a clock digit: "fg_shuzi_7.png" for 7.
    static std::string getPngNumber(int digit);

    // Their answers are only logged.
    void enterPvP();
    void sendHostPvP(int host);
    void requestPvP();
    void onRandomChallenge();
    void leavePvP();
    void requestPvPResult(WebAnswer& answer);
    void onRandomChallengeResult(WebAnswer& answer);
    void onPvPLeaveResult(WebAnswer& answer);

    double getWaitingClock() const { return m_waitingClock; }
    int getWaitedSeconds() const { return m_waitedSeconds; }
    double getPollCountdown() const { return m_pollCountdown; }
    double getConnectClock() const { return m_connectClock; }
    int getConnectState() const { return m_connectState; }
    int getHostValue() const { return m_hostValue; }
    double getFallbackAllowance() const { return m_fallbackAllowance; }
    bool isFallbackSent() const { return m_fallbackSent; }
    engine::ProgressTimer* getRing() const { return m_ring.get(); }
    engine::ControlButton* getCancelButton() const { return m_pvpCancel.get(); }
    // The clock digits: minutes tens, minutes units, seconds tens, units.
    engine::Sprite* getDigit(int place) const;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch) override;
    bool assignMember(engine::Ref* target, const std::string& memberName, engine::Node* node) override;
    engine::Selector<engine::Ref*> resolveControlSelector(engine::Ref* target,
                                                          const std::string& selectorName) override;
    void onNodeLoaded(engine::Node* node, engine::NodeLoader* loader) override;

    void onPvPCancel(engine::Ref* sender);

protected:
    PvP() = default;

private:
    // An answer for a popup that is no longer the live one changes nothing.
    bool isLive(const char* method) const;
    void showRing();
    void showClock();
    // Steps 5 to 9 of a frame while connecting to a host.
    void connecting(float dt);
    void hostRoom(const std::string& room);
    void joinRoom(const std::string& room);
    // The in-process transport again, as after a leave or lobby answer 5.
    static void backToLocal();

    engine::RefPtr<engine::ControlButton> m_pvpCancel;
    engine::RefPtr<engine::Sprite> m_sprMinute1;
    engine::RefPtr<engine::Sprite> m_sprMinute2;
    engine::RefPtr<engine::Sprite> m_sprSecond1;
    engine::RefPtr<engine::Sprite> m_sprSecond2;
    engine::RefPtr<engine::Node> m_routingSpr1;
    engine::RefPtr<engine::ProgressTimer> m_ring;

    // Clocks add up the frame times in double: stepped at 1/60 s, each
    // whole second is reached on its own frame.
    double m_waitingClock = 0;
    int m_waitedSeconds = 0;
    double m_pollCountdown = kUnarmedPoll;
    double m_connectClock = 0;
    int m_connectState = kWaiting;
    int m_hostValue = 0;
    double m_fallbackAllowance = 0;
    bool m_fallbackSent = false;

    static engine::WeakRef<PvP> s_pvp;
};
