/*
 * Routes each finger's touch from its beginning to its end. touchBegan records the touch in
 * m_touches and asks the handlers in order, noting the finger id in those that claim it; the later
 * phases go through follow, which updates the touch, and deliver, which calls the claiming
 * handlers. Both loops run over a copy of m_handlers, so call-backs may change the registrations.
 * m_handlers must stay sorted by priority, because insert searches it by halves.
 */
#include "platform/touch/TouchDispatcher.h"

#include <algorithm>

#include "platform/files/FileUtils.h"
#include "platform/touch/Touch.h"
#include "platform/touch/TouchDelegate.h"

namespace engine {

// One registration, shared between m_handlers and the copies that deliveries loop over, so setting
// removed is seen by a delivery already under way.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    std::vector<int> claimed;

    bool claims(int id) const { return std::find(claimed.begin(), claimed.end(), id) != claimed.end(); }
    void unclaim(int id) { claimed.erase(std::remove(claimed.begin(), claimed.end(), id), claimed.end()); }
};

TouchDispatcher* TouchDispatcher::getInstance() {
    static TouchDispatcher* s_instance = new TouchDispatcher();
    return s_instance;
}

void TouchDispatcher::insert(const std::shared_ptr<Handler>& handler) {
    // Finds the first handler whose priority is not lower, which puts a newcomer ahead of its
    // equals: with -128, 5, 5 in the list, a new 5 goes in at index 1.
    auto position =
        std::lower_bound(m_handlers.begin(), m_handlers.end(), handler->priority,
                         [](const std::shared_ptr<Handler>& h, int p) { return h->priority < p; });
    m_handlers.insert(position, handler);
}

std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const auto& handler : m_handlers) {
        if (handler->delegate == delegate) return handler;
    }
    return nullptr;
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate || find(delegate)) return;
    auto handler = std::make_shared<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->swallows = swallowsTouches;
    insert(handler);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    auto handler = find(delegate);
    if (!handler) return;
    handler->removed = true;
    m_handlers.erase(std::find(m_handlers.begin(), m_handlers.end(), handler));
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& handler : m_handlers) handler->removed = true;
    m_handlers.clear();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    auto handler = find(delegate);
    if (!handler) return;
    // Taken out before the priority changes, so the list is never out of order during the search.
    // The same Handler goes back in, so the fingers it has claimed stay claimed.
    m_handlers.erase(std::find(m_handlers.begin(), m_handlers.end(), handler));
    handler->priority = priority;
    insert(handler);
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return find(delegate) != nullptr;
}

int TouchDispatcher::getPriority(const TouchDelegate* delegate) const {
    auto handler = find(delegate);
    return handler ? handler->priority : 0;
}

void TouchDispatcher::setDispatchEvents(bool dispatch) {
    if (m_dispatchEvents == dispatch) return;
    m_dispatchEvents = dispatch;
    if (dispatch) return;
    std::map<int, RefPtr<Touch>> inFlight;
    // Emptied before the call-backs run, so one that turns events on again and begins a touch does
    // not alter the map being looped over. The touches keep their last location, as no move is
    // applied.
    inFlight.swap(m_touches);
    for (auto& [id, touch] : inFlight) deliver(id, touch.get(), Phase::Cancelled);
}

void TouchDispatcher::touchBegan(int id, const Point& location) {
    if (!m_dispatchEvents) return;
    FileUtils::StatScope files;
    RefPtr<Touch> touch(new Touch(id, location));
    // Gives up the reference from new; the RefPtr holds its own.
    touch->release();
    m_touches[id] = touch;
    std::vector<std::shared_ptr<Handler>> handlers = m_handlers;
    for (auto& handler : handlers) {
        if (handler->removed) continue;
        if (!handler->delegate->onTouchBegan(touch.get())) continue;
        // The delegate may have unregistered inside its own call-back. Its claim is then not
        // recorded and does not swallow, so the next handlers are still asked.
        if (handler->removed) continue;
        handler->claimed.push_back(id);
        if (handler->swallows) break;
    }
}

void TouchDispatcher::follow(int id, const Point& location, Phase phase) {
    auto found = m_touches.find(id);
    // An id is unknown when its touch began while events were off, or has already ended or been
    // cancelled.
    if (found == m_touches.end()) return;
    RefPtr<Touch> touch = found->second;
    touch->moveTo(location);
    // Erased before delivery, so a call-back that turns events off does not cancel a touch that is
    // just ending. The local RefPtr keeps the touch alive meanwhile.
    if (phase != Phase::Moved) m_touches.erase(found);
    deliver(id, touch.get(), phase);
}

void TouchDispatcher::deliver(int id, Touch* touch, Phase phase) {
    FileUtils::StatScope files;
    std::vector<std::shared_ptr<Handler>> handlers = m_handlers;
    for (auto& handler : handlers) {
        if (handler->removed || !handler->claims(id)) continue;
        // Done before the call-back, so a new touch that the call-back begins with the same id
        // keeps its claim.
        if (phase != Phase::Moved) handler->unclaim(id);
        if (phase == Phase::Moved) handler->delegate->onTouchMoved(touch);
        if (phase == Phase::Ended) handler->delegate->onTouchEnded(touch);
        if (phase == Phase::Cancelled) handler->delegate->onTouchCancelled(touch);
    }
}

void TouchDispatcher::touchMoved(int id, const Point& location) {
    follow(id, location, Phase::Moved);
}

void TouchDispatcher::touchEnded(int id, const Point& location) {
    follow(id, location, Phase::Ended);
}

void TouchDispatcher::touchCancelled(int id, const Point& location) {
    follow(id, location, Phase::Cancelled);
}

void TouchDispatcher::tap(const Point& location) {
    touchBegan(0, location);
    touchEnded(0, location);
}

void TouchDispatcher::reset() {
    // Delegates go first and are sent no cancellation for touches in flight.
    removeAllDelegates();
    m_touches.clear();
    m_dispatchEvents = true;
}

}  // namespace engine
