// The launch round trip's own native library: reports what the game
// library's launch set up, and asks Java for the advertising id through
// the game library.
#include <jni.h>

#include <memory>
#include <string>

#include "Client/ClientLogic.h"
#include "Client/CommonUI/SplashScene.h"
#include "Client/GaidHelper.h"
#include "Client/GameApp.h"
#include "NetWork/INetWork.h"
#include "NetWork/LocalNetWork.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/nodes/Scene.h"

namespace {

// Describes in one line of key=value words the state a launch left in the director and the game
// app, for the Java side to compare. The app is looked up first, and the transport, player and
// scene are added only when there is one. Sizes are cut to whole numbers, so 960.0 by 640.0 reads
// 960x640. The request for the advertising id is separate and returns nothing to its caller.
std::string size(const engine::Size& s) {
    return std::to_string(static_cast<int>(s.width)) + "x" + std::to_string(static_cast<int>(s.height));
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_LaunchProbe_report(JNIEnv* env, jclass) {
    engine::Director* director = engine::Director::getInstance();
    GameApp* app = GameApp::App();
    std::string report =
        "frame=" + size(director->getFrameSize()) + " design=" + size(director->getWinSize());
    // Written before the null check, so a report without an app still says app=0 and ends there.
    report += " app=" + std::to_string(reinterpret_cast<uintptr_t>(app));
    if (!app) return engine::JniBridge::stringToJstring(env, report);
    // The cast gives null for a missing transport as well as for one of another kind, which is why
    // getNetWork() is asked again below to tell "none" from "other".
    auto local = std::dynamic_pointer_cast<LocalNetWork>(app->getNetWork());
    report += std::string(" transport=") + (local ? "local" : app->getNetWork() ? "other" : "none");
    if (local) {
        bool samePlayer = GameApp::DC()->getLocalPlayerId() == local->getLocalPID();
        report += std::string(" player=") + (samePlayer ? "entered" : "other");
    }
    engine::Scene* running = director->getRunningScene();
    // The count is tested before the first child is read, so an empty scene gives "other".
    bool splash = running && running->getChildrenCount() == 1 &&
                  dynamic_cast<SplashScene*>(running->getChildren()[0]) != nullptr;
    report += std::string(" scene=") + (splash ? "splash" : "other");
    report += director->isPaused() ? " paused" : "";
    return engine::JniBridge::stringToJstring(env, report);
}

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_LaunchProbe_askGaid(JNIEnv*, jclass) {
    GaidHelper::getGaid();
}

}  // extern "C"
