#include "Client/GameLauncher.h"

#include "platform/director/Director.h"

namespace {

struct Launch {
    GameLauncher::Factory factory;
    std::unique_ptr<engine::Application> application;
};

// Never destroyed: the application object's shutdown reaches engine
// singletons that are gone by the time statics are destroyed at exit.
Launch& launch() {
    static Launch* s_launch = new Launch();
    return *s_launch;
}

}  // namespace

void GameLauncher::setFactory(Factory factory) {
    launch().factory = std::move(factory);
}

bool GameLauncher::onSurfaceCreated(int width, int height) {
    engine::Director* director = engine::Director::getInstance();
    if (director->hasView()) return false;
    director->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    Launch& state = launch();
    if (!state.factory) return true;
    state.application = state.factory();
    if (state.application) state.application->run();
    return true;
}

engine::Application* GameLauncher::getApplication() {
    return launch().application.get();
}

void GameLauncher::reset() {
    launch().application.reset();
    launch().factory = nullptr;
}
