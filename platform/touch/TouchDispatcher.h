#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"

namespace engine {

class Touch;
class TouchDelegate;

// Targeted touch delivery.
//
// Order: a lower priority number is asked first; among equal priorities the
// delegate registered most recently is asked first (a popup registered at
// the priority of the tiles under it covers them). Changing a delegate's
// priority places it as if it had just registered at the new priority.
//
// A began touch goes to each delegate in order until one claims it with
// swallowing; a claim without swallowing lets the later delegates see the
// touch too. Moved, ended and cancelled go only to the delegates that
// claimed the touch, in the same order.
//
// Delivery does not depend on visibility: delegates test their own.
// Registration changes during a delivery are safe: a delegate added during
// a delivery is asked from the next touch event on; a removed one gets
// nothing more, at once.
//
// Default priorities of the engine's own controls, chosen so that the
// screens' modal popups, lists and overlays stack as they should:
//   Menu           kMenuPriority (-128): above the modal popups at -10, so a
//                  popup's menu works, and below the busy overlay (-130) and
//                  the message boxes (-140), which block it.
//   ScrollView     kScrollViewPriority (4): asked just before the controls,
//                  so a drag that begins on a button in a list still
//                  scrolls (the view does not swallow).
//   ControlButton,
//   EditBox        kControlPriority (5): below a swallowing popup at -10 or
//                  at 1, which blocks the controls under it, and above the
//                  screens' own handlers at 10 and the list rows at 11.
class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;
    static constexpr int kScrollViewPriority = 4;
    static constexpr int kControlPriority = 5;

    static TouchDispatcher* getInstance();

    // A delegate already registered keeps its registration.
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;
    // The priority of a registered delegate; 0 otherwise.
    int getPriority(const TouchDelegate* delegate) const;
    // Off, no touch reaches any delegate: the touches in flight are
    // cancelled for the delegates that claimed them, and touches that begin
    // while it is off are never delivered (not even their ends). The
    // director turns it off for the length of a scene transition.
    void setDispatchEvents(bool dispatch);
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Injection of touches in GL coordinates (the host and tests).
    void touchBegan(int id, const Point& location);
    void touchMoved(int id, const Point& location);
    void touchEnded(int id, const Point& location);
    void touchCancelled(int id, const Point& location);
    // Began then ended at one point, finger 0.
    void tap(const Point& location);

    // Tests: no delegates, no touches in flight.
    void reset();

private:
    struct Handler;
    enum class Phase { Moved, Ended, Cancelled };

    TouchDispatcher() = default;
    void insert(const std::shared_ptr<Handler>& handler);
    std::shared_ptr<Handler> find(const TouchDelegate* delegate) const;
    void follow(int id, const Point& location, Phase phase);
    void deliver(int id, Touch* touch, Phase phase);

    std::vector<std::shared_ptr<Handler>> m_handlers;
    std::map<int, RefPtr<Touch>> m_touches;
    bool m_dispatchEvents = true;
};

}  // namespace engine
