// The native methods the Java side calls, by their JNI names. The activity
// is "org/velmora2Tarnwick/example/velmora2"; its renderer
// "org/velmora2Tarnwick/example/GameRenderer" calls, on the GL thread,
// nativeInit(width, height) for every new GL surface, nativeRender() once
// per frame, nativeTouchesBegin/Move/End/Cancel(id, x, y) with a finger's
// id and its point in window pixels (y down), nativeKeyDown(keyCode) for
// the device keys (true when taken), and nativeOnPause() /
// nativeOnResume() when the activity goes to the background and back. The
// attribution SDK's wrapper
// "com/mobileapptracker/gaidwrapper/AdvertisingIdWrapper" calls
// nativeRetrievedGAID once it has the advertising id. Every native is safe
// before the application exists.
#include <jni.h>

#include <cstdlib>
#include <string>

#include "Client/ClientNatives.h"
#include "Client/GameApp.h"
#include "Client/GameLauncher.h"
#include "platform/base/Log.h"
#include "platform/director/Application.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/touch/KeypadDispatcher.h"
#include "platform/touch/TouchDispatcher.h"

using engine::JniBridge;

namespace {

// JNI spells class names with slashes instead of dots.
constexpr const char* kTrackerClass = "com/mobileapptracker/MobileAppTracker";
// Android's key codes.
constexpr int kKeyCodeBack = 4;
constexpr int kKeyCodeMenu = 82;

// Java counts y downwards from the top of the window, the engine upwards from the bottom; all four
// touch natives convert here so that their points agree.
engine::Point touchPoint(jfloat x, jfloat y) {
    return engine::Director::getInstance()->convertToGL(engine::Point(x, y));
}

engine::TouchDispatcher* touches() {
    return engine::TouchDispatcher::getInstance();
}

std::string text(JNIEnv* env, jstring value) {
    return JniBridge::jstringToString(env, value);
}

}  // namespace

extern "C" {

// Runs when Java loads the library. The VM is stored first because JniBridge needs it to reach
// Java. Only the factory is registered here: GameApp is built later, when the first surface has
// given the window size. The returned value names the JNI version the library needs, and the VM
// refuses to load a library whose version it does not support.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JniBridge::setJavaVM(vm);
    GameLauncher::setFactory([] { return std::make_unique<GameApp>(); });
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeInit(JNIEnv*, jobject, jint width,
                                                                                 jint height) {
    // The result, whether this call was the start, is not needed: a re-created surface takes the
    // same path and changes nothing.
    GameLauncher::onSurfaceCreated(width, height);
}

// GameApp registers itself as a tickable at launch, so the transports and the client logic advance
// with these frames, on the same thread as the drawing.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeRender(JNIEnv*, jclass) {
    engine::Director::getInstance()->mainLoop();
}

// The finger's id ties this touch to its later moves and its end or cancel, so several fingers can
// be followed at once.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                         jint id, jfloat x,
                                                                                         jfloat y) {
    touches()->touchBegan(id, touchPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeTouchesMove(JNIEnv*, jclass,
                                                                                        jint id, jfloat x,
                                                                                        jfloat y) {
    touches()->touchMoved(id, touchPoint(x, y));
}

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                       jint id, jfloat x,
                                                                                       jfloat y) {
    touches()->touchEnded(id, touchPoint(x, y));
}

// Android cancels a touch when it takes the gesture over. It is passed on apart from an end, so
// that the receiver can tell it from a lifted finger.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeTouchesCancel(JNIEnv*, jclass,
                                                                                          jint id, jfloat x,
                                                                                          jfloat y) {
    touches()->touchCancelled(id, touchPoint(x, y));
}

// Back and menu are reported as taken whether or not a screen reacted to them, since the
// dispatcher's outcome is not looked at. Any other key, such as 24 for volume up, returns
// JNI_FALSE.
JNIEXPORT jboolean JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                        jint keyCode) {
    if (keyCode == kKeyCodeBack) {
        engine::KeypadDispatcher::getInstance()->dispatchBackClicked();
        return JNI_TRUE;
    }
    if (keyCode == kKeyCodeMenu) {
        engine::KeypadDispatcher::getInstance()->dispatchMenuClicked();
        return JNI_TRUE;
    }
    return JNI_FALSE;
}

// There is no application before the first surface, and then the call does nothing. Otherwise it
// ends in GameApp::applicationDidEnterBackground, which pauses the director and the music.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeOnPause(JNIEnv*, jclass) {
    if (engine::Application* application = engine::Application::getInstance())
        application->applicationDidEnterBackground();
}

// The counterpart of nativeOnPause. An activity can be resumed before its first surface exists, so
// the null check matters in a normal start too.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_GameRenderer_nativeOnResume(JNIEnv*, jclass) {
    if (engine::Application* application = engine::Application::getInstance())
        application->applicationWillEnterForeground();
}

// The Java strings are copied into C++ strings before the client is looked up. The log lines mark
// the progress: "start" without "char" means that the copying did not finish. Without a
// ClientNatives object nothing but the logging happens.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_velmora2_googlePlayPayOk(JNIEnv* env, jobject,
                                                                                  jstring snId,
                                                                                  jstring purchaseInfo,
                                                                                  jstring signature) {
    engine::log("googlePlayPayOk start");
    std::string order = text(env, snId);
    std::string purchase = text(env, purchaseInfo);
    // The underscore is needed because signed is a C++ keyword.
    std::string signed_ = text(env, signature);
    engine::log("googlePlayPayOk char");
    if (ClientNatives* client = ClientNatives::getInstance())
        client->googlePlayPayOk(order, purchase, signed_);
    engine::log("googlePlayPayOk end");
}

// Takes all values as text; s4 and s5 are turned into numbers and the other four are handed on
// unchanged, in the same order. The log lines carry the name onArrivePointOk, which is what to
// search a log for.
JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_example_velmora2_onPayOk(JNIEnv* env, jobject, jstring s1,
                                                                          jstring s2, jstring s3, jstring s4,
                                                                          jstring s5, jstring s6) {
    engine::log("onArrivePointOk start");
    // strtod and atoi read the leading number and give 0 when there is none: "4.99" becomes 4.99,
    // "abc" becomes 0. The temporary string lives until the end of the statement, so its c_str()
    // stays valid during the parse.
    float amount = static_cast<float>(std::strtod(text(env, s4).c_str(), nullptr));
    int count = std::atoi(text(env, s5).c_str());
    if (ClientNatives* client = ClientNatives::getInstance()) {
        client->onPayOk(text(env, s1), text(env, s2), text(env, s3), amount, count, text(env, s6));
    }
    engine::log("onArrivePointOk end");
}

// Java gets the client's answer as a plain int; without a client the answer is 0.
JNIEXPORT jint JNICALL Java_org_velmora2Tarnwick_example_velmora2_isUseMyCard(JNIEnv*, jobject) {
    engine::log("isUseMyCard start");
    ClientNatives* client = ClientNatives::getInstance();
    int chosen = client ? client->isSelectMyCardPay() : 0;
    engine::log("isUseMyCard ok[%d]", chosen);
    return chosen;
}

// The Java side's answer to the request that GaidHelper::getGaid starts. The id and the flag go
// straight on to the tracker as Java values, neither read nor converted here.
JNIEXPORT void JNICALL Java_com_mobileapptracker_gaidwrapper_AdvertisingIdWrapper_nativeRetrievedGAID(
    JNIEnv* env, jobject, jstring advertisingId, jboolean flag) {
    jobject tracker = JniBridge::callStaticObjectMethod(kTrackerClass, "getInstance",
                                                        "()Lcom/mobileapptracker/MobileAppTracker;");
    // Without a tracker object there is nobody to receive the id, so it is dropped.
    if (!tracker) return;
    // The signature string must match the arguments that follow: a Java String, then a boolean,
    // with no result. The compiler cannot check this.
    JniBridge::callVoidMethod(tracker, kTrackerClass, "setGoogleAdvertisingId", "(Ljava/lang/String;Z)V",
                              advertisingId, flag);
    // Frees the reference to the tracker at once instead of leaving it until the native returns to
    // Java.
    env->DeleteLocalRef(tracker);
}

}  // extern "C"
