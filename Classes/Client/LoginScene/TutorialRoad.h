#pragma once

#include <string>

#include "Client/CommonUI/Transferring.h"
#include "platform/base/Ref.h"
#include "platform/base/WeakRef.h"
#include "platform/nodes/Node.h"

class WebAnswer;

// The road from the entry routing into one of the tutorial's opening
// levels: enter the map on the game server (userEnterMap), take its first
// step (userMove) and, when that step is a fight, start the battle on the
// embedded battle server; beside it the way out of the event-boss map
// (userLeaveMap). The login screen and the role-class screen each keep one.
//
// A road told to open overlays opens one over its screen for each request,
// while the screen is the running screen's first child; a road that opens
// none closes the overlay it was handed (setTicket) once the first step
// has answered. An answer that finds its screen gone does nothing more.
//
// Every dead end takes the player to the hub with its message there: a
// failed request "TransferringError1", a map entry of 0 or less
// "EnterMapError", a step answer without a step event or a refused leave
// "TaskDoneError-1"; a step that is no fight goes to the hub without one.
class TutorialRoad : public engine::Ref {
public:
    static constexpr float kFadeToScreen = 1.2f;
    static constexpr float kFadeFromEventMap = 1.0f;
    // The opening levels are entered at difficulty 1.
    static constexpr int kOpeningDifficulty = 1;
    static constexpr int kFightStep = 1;

    // A road for the screen, autoreleased.
    static TutorialRoad* create(engine::Node* screen, bool opensOverlays);

    // The map entry; an answer above 0 sets the map's total steps and the
    // level (map id mod 100), then takes the first step.
    void userEnterMap(int mapId);
    // The first step; a fight starts the battle.
    void userMove();
    // The three battle requests against the step event, at the current
    // difficulty, scene and level.
    void startBattle();
    // Leaves the event-boss map; "true" fades to the hub.
    void userLeaveMap();

    // The overlay a road that opens none closes (the role creation's).
    void setTicket(int ticket) { m_ticket = ticket; }
    int getTicket() const { return m_ticket; }
    // The map id between its entry request and the answer; 0 otherwise.
    int getPendingMap() const { return m_pendingMap; }
    bool opensOverlays() const { return m_opensOverlays; }

    // The hub replaces the running scene with a cross-fade; a message key
    // opens its one-button box on the hub.
    static void toHub(float fade, const std::string& messageKey = "");
    // The pre-battle screen of a campaign map id (difficulty 1-3, scene
    // 1-8, level 1-10), which becomes the current difficulty, scene and
    // level; any other map id goes to the hub, logged.
    static void toLevel(int mapId);

    bool init(engine::Node* screen, bool opensOverlays);

protected:
    TutorialRoad() = default;

private:
    void userEnterMapResult(WebAnswer& answer);
    void userMoveResult(WebAnswer& answer);
    void userLeaveMapResult(WebAnswer& answer);
    // The overlay of the next request, over the screen when it is shown.
    void openOverlay();
    void closeOverlay();
    // Whether the answer is read on: the screen is still there and the
    // request did not fail. A failure ends at the hub.
    bool goesOn(WebAnswer& answer);

    engine::WeakRef<engine::Node> m_screen;
    bool m_opensOverlays = true;
    int m_ticket = Transferring::kNoTicket;
    int m_pendingMap = 0;
};
