/*
 * Registers the latest application constructed as the shared instance and turns the launch result
 * into an exit status.
 */
#include "platform/director/Application.h"

namespace engine {
namespace {
Application* s_instance = nullptr;
}  // namespace

TargetPlatform Application::s_platform = TargetPlatform::Linux;

Application::Application() {
    s_instance = this;
}

Application::~Application() {
    // A newer application's registration survives an older one's destruction.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() {
    return s_instance;
}

int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

}  // namespace engine
