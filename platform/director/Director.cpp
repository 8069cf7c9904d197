/*
 * Drives the frames and carries out scene changes. The scene calls only edit the stack and leave a
 * request in m_next, m_cleanupPending or m_endPending; applyPendingChange acts on it at the top of
 * the next mainLoop, so a scene may ask for its own replacement from a call-back without being
 * torn down under it. Until then m_running still holds the old scene and can differ from the top
 * of the stack. While a transition runs, m_transition is set as well, and completeTransition
 * clears it before another change or the shutdown goes ahead.
 */
#include "platform/director/Director.h"

#include <algorithm>
#include <cmath>

#include "platform/actions/ActionManager.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/director/MainThreadQueue.h"
#include "platform/director/Scheduler.h"
#include "platform/director/Tickable.h"
#include "platform/director/TransitionScene.h"
#include "platform/draw/Canvas.h"
#include "platform/files/FileUtils.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/TouchDispatcher.h"

namespace engine {
// Shared between the list and the copy that mainLoop walks, so a tickable removed in the middle of
// a frame is skipped through its flag.
struct Director::TickableEntry {
    Tickable* tickable = nullptr;
    bool removed = false;
};

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach
    // the scheduler.
    static Director* s_instance = new Director();
    return s_instance;
}

Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()), m_actionManager(std::make_unique<ActionManager>()) {}

Director::~Director() = default;

TouchDispatcher* Director::getTouchDispatcher() const {
    return TouchDispatcher::getInstance();
}

KeypadDispatcher* Director::getKeypadDispatcher() const {
    return KeypadDispatcher::getInstance();
}

void Director::setFrameSize(float width, float height) {
    m_frameSize = Size(width, height);
    m_hasView = true;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    m_designSize = Size(width, height);
    m_policy = policy;
}

Size Director::getVisibleSize() const {
    if (m_policy != ResolutionPolicy::NoBorder || m_designSize.width <= 0 || m_designSize.height <= 0) {
        return m_designSize;
    }
    // For a 960 x 640 design in a 1280 x 720 window the larger ratio is 1.333, so 960 x 540 is
    // visible and getVisibleOrigin gives (0, 50).
    float scale = std::max(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    return Size(m_frameSize.width / scale, m_frameSize.height / scale);
}

Point Director::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Point((m_designSize.width - visible.width) / 2, (m_designSize.height - visible.height) / 2);
}

void Director::runWithScene(Scene* scene) {
    if (!scene || !m_stack.empty()) return;
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (m_stack.empty()) {
        pushScene(scene);
        return;
    }
    // Only the top slot changes, so the stack keeps its depth. The outgoing scene stays alive
    // through m_running until its exit hooks have run.
    m_stack.back() = scene;
    m_next = scene;
    m_cleanupPending = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    m_stack.emplace_back(scene);
    m_next = scene;
    m_cleanupPending = false;
}

void Director::popScene() {
    if (m_stack.empty()) return;
    m_stack.pop_back();
    if (m_stack.empty()) {
        end();
        return;
    }
    m_next = m_stack.back();
    m_cleanupPending = true;
}

void Director::end() {
    m_endPending = true;
}

Scene* Director::getRunningScene() const {
    if (m_transition) return m_transition->getInScene();
    return m_running.get();
}

void Director::addTickable(Tickable* tickable) {
    if (!tickable) return;
    auto entry = std::make_shared<TickableEntry>();
    entry->tickable = tickable;
    m_tickables.push_back(entry);
}

void Director::removeTickable(const std::string& name) {
    for (auto it = m_tickables.begin(); it != m_tickables.end();) {
        if ((*it)->tickable->getName() == name) {
            (*it)->removed = true;
            it = m_tickables.erase(it);
        } else {
            ++it;
        }
    }
}

void Director::leaveScene(Scene* scene, bool cleanup) {
    if (!scene) return;
    // A scene that has already exited gets no second round of exit hooks, but it can still be
    // cleaned up.
    if (scene->isRunning()) {
        scene->onExitTransitionDidStart();
        scene->onExit();
    }
    if (cleanup) scene->cleanup();
}

void Director::startScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing) {
    auto* transition = dynamic_cast<TransitionScene*>(incoming);
    if (!transition) {
        leaveScene(outgoing, cleanupOutgoing);
        // Set before the enter hooks, so that getRunningScene() called inside them already answers
        // with the new scene.
        m_running = incoming;
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
        return;
    }
    m_transition = transition;
    m_transitionFinished = false;
    m_running = transition->getInScene();
    // Neither scene takes touches while the picture changes.
    getTouchDispatcher()->setDispatchEvents(false);
    transition->begin(outgoing, cleanupOutgoing);
}

void Director::completeTransition() {
    // The local reference keeps the transition alive after the member and the stack slot have let
    // go of it.
    RefPtr<TransitionScene> transition = m_transition;
    m_transition = RefPtr<TransitionScene>();
    m_transitionFinished = false;
    auto found = std::find(m_stack.begin(), m_stack.end(), transition.get());
    // The stack held the transition itself; its incoming scene takes the slot, so a later pop
    // reveals the real scene.
    if (found != m_stack.end()) *found = transition->getInScene();
    transition->complete();
    getTouchDispatcher()->setDispatchEvents(true);
}

void Director::finishTransition(TransitionScene* transition) {
    // Only a flag is set, and only for the current transition. The exit hooks wait for the next
    // applyPendingChange instead of running inside the transition's own timing.
    if (m_transition == transition) m_transitionFinished = true;
}

void Director::applyPendingChange() {
    // A new change or an end cuts a running transition short, so the scene that leaves next has
    // fully entered first.
    if (m_transition && (m_transitionFinished || m_next || m_endPending)) completeTransition();
    if (m_endPending) {
        shutDown();
        return;
    }
    if (!m_next) return;
    RefPtr<Scene> incoming = m_next;
    // Cleared before any hook runs, so a scene change requested from onEnter is kept for the next
    // frame.
    m_next = RefPtr<Scene>();
    RefPtr<Scene> outgoing = m_running;
    // A push followed by a pop within one frame leads back to the running scene, and no hooks are
    // called.
    if (incoming == outgoing.get()) return;
    startScene(incoming.get(), outgoing.get(), m_cleanupPending);
}

void Director::shutDown() {
    m_endPending = false;
    if (m_transition) completeTransition();
    leaveScene(m_running.get(), true);
    m_running = RefPtr<Scene>();
    m_next = RefPtr<Scene>();
    m_stack.clear();
    m_ended = true;
}

void Director::mainLoop(float dt) {
    if (m_ended) return;
    FileUtils::StatScope files;
    applyPendingChange();
    MainThreadQueue::getInstance()->drain();
    // A tick may add or remove tickables, which would upset iteration over the live list. One
    // added now gets its first tick next frame.
    std::vector<std::shared_ptr<TickableEntry>> tickables = m_tickables;
    for (auto& entry : tickables) {
        if (!entry->removed) entry->tickable->tick(16);
    }
    if (!m_paused) {
        m_scheduler->update(dt);
        m_actionManager->update(dt);
    }
    AutoreleasePool::getInstance()->drain();
    if (m_drawsFrames) {
        // The picture is reused from frame to frame and made anew only when the rounded design
        // size differs.
        if (!m_lastFrame || m_lastFrame->getWidth() != static_cast<int>(std::lround(m_designSize.width)) ||
            m_lastFrame->getHeight() != static_cast<int>(std::lround(m_designSize.height))) {
            m_lastFrame = makeCanvas();
        }
        drawScene(*m_lastFrame);
    }
    ++m_totalFrames;
}

std::unique_ptr<Canvas> Director::makeCanvas() const {
    return std::make_unique<Canvas>(static_cast<int>(std::lround(m_designSize.width)),
                                    static_cast<int>(std::lround(m_designSize.height)));
}

void Director::setDrawsFrames(bool draws) {
    m_drawsFrames = draws;
    if (!draws) m_lastFrame.reset();
}

void Director::drawScene(Canvas& canvas) {
    canvas.clear(Color4B{0, 0, 0, 255});
    if (m_transition) {
        m_transition->visit(canvas);
    } else if (m_running) {
        m_running->visit(canvas);
    }
}

bool Director::snapshot(const std::string& path) {
    // A canvas of its own leaves the picture from getLastFrame() untouched.
    std::unique_ptr<Canvas> canvas = makeCanvas();
    drawScene(*canvas);
    return canvas->writePng(path);
}

void Director::mainLoop() {
    auto now = std::chrono::steady_clock::now();
    double dt = m_animationInterval;
    if (m_lastHostFrame != std::chrono::steady_clock::time_point{}) {
        double elapsed = std::chrono::duration<double>(now - m_lastHostFrame).count();
        // A gap of 0.1 s is passed on as it is; one of 3 s, or a clock that has not advanced,
        // falls back to the animation interval.
        if (elapsed > 0 && elapsed <= kLongestFrame) dt = elapsed;
    }
    m_lastHostFrame = now;
    mainLoop(static_cast<float>(dt));
}

void Director::resume() {
    m_paused = false;
    // The next host frame then counts as a first one, so the time spent paused does not reach the
    // timers.
    m_lastHostFrame = {};
}

// With ShowAll, a 960 x 640 design in a 1280 x 720 window has scale 1.125 and side borders of 100,
// so window point (640, 360) becomes (480, 320). Points on a border give coordinates outside the
// design area.
Point Director::convertToGL(const Point& windowPoint) const {
    float scaleX = m_designSize.width > 0 ? m_frameSize.width / m_designSize.width : 1;
    float scaleY = m_designSize.height > 0 ? m_frameSize.height / m_designSize.height : 1;
    if (m_policy == ResolutionPolicy::ShowAll) scaleX = scaleY = std::min(scaleX, scaleY);
    if (m_policy == ResolutionPolicy::NoBorder) scaleX = scaleY = std::max(scaleX, scaleY);
    if (scaleX <= 0 || scaleY <= 0) return windowPoint;
    // The design area is centred in the window (borders or overflow alike).
    float left = (m_frameSize.width - m_designSize.width * scaleX) / 2;
    float top = (m_frameSize.height - m_designSize.height * scaleY) / 2;
    return Point((windowPoint.x - left) / scaleX, m_designSize.height - (windowPoint.y - top) / scaleY);
}

void Director::step(int frames) {
    for (int i = 0; i < frames; ++i) mainLoop(static_cast<float>(m_animationInterval));
}

void Director::reset() {
    // Scenes leave first, while the scheduler and dispatchers they may call from their exit hooks
    // still hold their entries.
    if (m_transition) completeTransition();
    leaveScene(m_running.get(), true);
    m_running = RefPtr<Scene>();
    m_next = RefPtr<Scene>();
    m_stack.clear();
    AutoreleasePool::getInstance()->drain();
    m_scheduler->reset();
    m_actionManager->reset();
    TouchDispatcher::getInstance()->reset();
    KeypadDispatcher::getInstance()->reset();
    // When reset is called from a tick, the flags stop mainLoop's copy from calling the remaining
    // tickables.
    for (auto& entry : m_tickables) entry->removed = true;
    m_tickables.clear();
    MainThreadQueue::getInstance()->reset();
    m_cleanupPending = m_endPending = m_transitionFinished = false;
    m_frameSize = m_designSize = Size(960, 640);
    m_policy = ResolutionPolicy::ShowAll;
    m_hasView = false;
    m_animationInterval = 1.0 / 60;
    m_displayStats = m_paused = m_ended = false;
    m_totalFrames = 0;
    m_lastHostFrame = {};
    setDrawsFrames(false);
}

}  // namespace engine
