#pragma once

#include <functional>
#include <memory>

#include "platform/director/Application.h"

// Starts the application when the Java renderer has its first surface. The
// library registers the factory of its application object when Java loads
// it (JNI_OnLoad); the first surface sets the window size, creates the
// application and runs it (its launch handler). The director's view
// records that the start happened: later surfaces (a re-created GL
// context) change nothing. Without a factory the first surface only sets
// the window size. The application lives until reset(), never past the
// process's exit.
class GameLauncher {
public:
    using Factory = std::function<std::unique_ptr<engine::Application>()>;

    static void setFactory(Factory factory);
    // True when this call was the start.
    static bool onSurfaceCreated(int width, int height);
    // The running application; null before the start or without a factory.
    static engine::Application* getApplication();

    // Tests: no factory, no application.
    static void reset();
};
