#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/RefPtr.h"

namespace engine {

class ActionManager;
class Canvas;
class KeypadDispatcher;
class Scene;
class Scheduler;
class Tickable;
class TouchDispatcher;
class TransitionScene;

enum class ResolutionPolicy {
    // The whole design area is stretched over the window.
    ExactFit,
    // The design area covers the window; what overflows is cut off.
    NoBorder,
    // The whole design area is shown; the window may have borders.
    ShowAll,
};

// The one director: the window and design sizes, the scene stack and the
// frame loop.
//
// A frame (mainLoop(dt)):
//   1. a pending scene change takes effect (see below);
//   2. work posted to the main thread runs (MainThreadQueue);
//   3. every tickable gets tick(16), also while paused;
//   4. unless paused: updates and timers (Scheduler), then actions;
//   5. the release pool is drained;
//   6. drawing: only when asked for (setDrawsFrames), the running scene's
//      visible tree into a picture of the design size; otherwise nothing
//      (the frame is counted).
// Tests drive frames with a fixed dt; a host program paces real time.
//
// Scene changes (run, replace, push, pop, end) take effect at the start of
// the next frame. Hooks:
//   replace:  outgoing onExitTransitionDidStart, onExit, cleanup; then
//             incoming onEnter, onEnterTransitionDidFinish.
//   push:     covered scene onExitTransitionDidStart and onExit (no
//             cleanup: its timers and actions wait); pushed scene enters.
//   pop:      popped scene exits and is cleaned up; the revealed scene gets
//             onEnter and onEnterTransitionDidFinish again.
//   transition (replaceScene with a TransitionScene): when it starts,
//             incoming onEnter, then outgoing onExitTransitionDidStart; for
//             the transition's duration both scenes keep running their
//             timers, updates and actions; at the first frame after the
//             duration, outgoing onExit and cleanup, then incoming
//             onEnterTransitionDidFinish.
// getRunningScene() is the incoming scene from the moment a transition
// starts, so nodes added to "the running scene" during a fade stay. From a
// transition's start to its end touch dispatch is off
// (TouchDispatcher::setDispatchEvents): neither scene takes touches.
//
// pause() stops timers, updates and actions; touches and tickables go on.
class Director {
public:
    static Director* getInstance();

    // The window (GL view) size; setting it marks the view as present.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return m_frameSize; }
    bool hasView() const { return m_hasView; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }
    // The design size.
    const Size& getWinSize() const { return m_designSize; }
    // The part of the design area the window shows.
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene ends the director.
    void popScene();
    void end();
    void pause() { m_paused = true; }
    void resume();
    bool isPaused() const { return m_paused; }
    bool isEnded() const { return m_ended; }
    Scene* getRunningScene() const;
    size_t getSceneCount() const { return m_stack.size(); }

    void addTickable(Tickable* tickable);
    void removeTickable(const std::string& name);

    void mainLoop(float dt);
    // The host's frame: dt is the real time since the host's last frame,
    // one animation interval for the first frame and after a gap longer
    // than kLongestFrame (the program was in the background, or stopped in
    // a debugger), so timers never jump.
    void mainLoop();
    static constexpr double kLongestFrame = 0.25;
    // Frames at the animation interval.
    void step(int frames = 1);

    // A point of the window as the host reports touches (pixels, origin at
    // the top-left corner, y down) in the design area's coordinates (origin
    // at the bottom-left corner, y up), through the resolution policy.
    Point convertToGL(const Point& windowPoint) const;
    unsigned long getTotalFrames() const { return m_totalFrames; }

    // Draws every frame into a picture of the design size (off by default:
    // a frame costs nothing to draw unless asked for).
    void setDrawsFrames(bool draws);
    bool isDrawsFrames() const { return m_drawsFrames; }
    // The last frame drawn while drawing is on; null before.
    Canvas* getLastFrame() const { return m_lastFrame.get(); }
    // Draws the current frame now, whether or not frames are drawn, into a
    // PNG file of the design size; false when the file cannot be written.
    bool snapshot(const std::string& path);
    // Draws what the window shows: the running scene (or the transition
    // between two) over black.
    void drawScene(Canvas& canvas);

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager.get(); }
    TouchDispatcher* getTouchDispatcher() const;
    KeypadDispatcher* getKeypadDispatcher() const;

    // A transition reports that its duration is over.
    void finishTransition(TransitionScene* transition);

    // Tests: scenes exited and dropped, timers, actions, touch and key
    // delegates, tickables and main-thread work forgotten, the release pool
    // drained, sizes back to 960 x 640, not paused, frames not drawn.
    void reset();

private:
    struct TickableEntry;

    Director();
    ~Director();
    std::unique_ptr<Canvas> makeCanvas() const;
    void applyPendingChange();
    void startScene(Scene* incoming, Scene* outgoing, bool cleanupOutgoing);
    void leaveScene(Scene* scene, bool cleanup);
    void completeTransition();
    void shutDown();

    std::unique_ptr<Scheduler> m_scheduler;
    std::unique_ptr<ActionManager> m_actionManager;
    std::vector<std::shared_ptr<TickableEntry>> m_tickables;
    std::vector<RefPtr<Scene>> m_stack;
    RefPtr<Scene> m_running;
    RefPtr<Scene> m_next;
    bool m_cleanupPending = false;
    bool m_endPending = false;
    RefPtr<TransitionScene> m_transition;
    bool m_transitionFinished = false;
    Size m_frameSize{960, 640};
    Size m_designSize{960, 640};
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    bool m_hasView = false;
    double m_animationInterval = 1.0 / 60;
    bool m_displayStats = false;
    bool m_paused = false;
    bool m_ended = false;
    unsigned long m_totalFrames = 0;
    bool m_drawsFrames = false;
    std::unique_ptr<Canvas> m_lastFrame;
    // The host's last frame; zero before the first.
    std::chrono::steady_clock::time_point m_lastHostFrame{};
};

}  // namespace engine
