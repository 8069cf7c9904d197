// The Java round trip's own native library: recording seams installed in
// the game library, and a drive of the game library's JNI bridge.
#include <jni.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Client/ClientNatives.h"
#include "Client/GameLauncher.h"
#include "platform/base/Log.h"
#include "platform/director/Director.h"
#include "platform/jni/JniBridge.h"
#include "platform/nodes/Layer.h"
#include "platform/nodes/Scene.h"
#include "platform/touch/Touch.h"

using engine::JniBridge;

namespace {

// Notes what reaches the native side from Java and drives calls the other way. install puts a log
// capture, a recording ClientNatives and a small application in place, and has to come before the
// launch and before the calls are read. From then on payment callbacks and the launch go into one
// list, and touches, keys and changes between background and foreground into another. Java reads
// each list back as lines of text, and reading does not clear it. exerciseBridge needs neither
// list: it calls Java through the bridge and reports the outcome itself.
constexpr const char* kActivity = "org/velmora2Tarnwick/example/velmora2";

std::vector<std::string>& calls() {
    static std::vector<std::string> s_calls;
    return s_calls;
}

// A reference to the pointer, so that install can set it. It is null until then, and reading the
// calls dereferences it. The capture is kept for the life of the process, so later log lines still
// land in it.
engine::LogCapture*& capture() {
    static engine::LogCapture* s_capture = nullptr;
    return s_capture;
}

// Each override writes its name and its arguments, joined by "|", as one entry, so a swapped or
// damaged argument shows up in a plain text comparison.
class RecordingNatives : public ClientNatives {
public:
    void googlePlayPayOk(const std::string& snId, const std::string& purchaseInfo,
                         const std::string& signature) override {
        calls().push_back("googlePlayPayOk " + snId + "|" + purchaseInfo + "|" + signature);
    }
    void onPayOk(const std::string& s1, const std::string& s2, const std::string& s3, float amount, int count,
                 const std::string& s6) override {
        char number[32];
        // %g drops trailing zeros and keeps six significant digits: 12.34f gives "12.34" and 5
        // gives "5", where std::to_string would give "12.340000". The result fits easily in the 32
        // bytes.
        std::snprintf(number, sizeof number, "%g", amount);
        calls().push_back("onPayOk " + s1 + "|" + s2 + "|" + s3 + "|" + number + "|" + std::to_string(count) +
                          "|" + s6);
    }
    // Takes its answers from a queue: the first call gives 1, the second 0, and later ones 0
    // because the queue is empty. The emptiness checks matter, as front and pop_front are
    // undefined on an empty deque.
    int isSelectMyCardPay() override {
        int chosen = m_choices.empty() ? 0 : m_choices.front();
        if (!m_choices.empty()) m_choices.pop_front();
        calls().push_back("isSelectMyCardPay " + std::to_string(chosen));
        return chosen;
    }

private:
    std::deque<int> m_choices{1, 0};
};

std::vector<std::string>& host() {
    static std::vector<std::string> s_host;
    return s_host;
}

// The whole window's layer: what the host's touches and keys reach.
class HostProbe : public engine::Layer {
public:
    static HostProbe* create() { return engine::create<HostProbe>(); }
    bool init() override {
        engine::Layer::init();
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // Answers true without looking at the position, so this layer turns no touch down.
    bool onTouchBegan(engine::Touch* touch) override {
        record("began", touch);
        return true;
    }
    void onTouchMoved(engine::Touch* touch) override { record("moved", touch); }
    void onTouchEnded(engine::Touch* touch) override { record("ended", touch); }
    void onTouchCancelled(engine::Touch* touch) override { record("cancelled", touch); }
    void keyBackClicked() override { host().push_back("back"); }

private:
    // Writes the phase, the touch's id and its place cut to whole numbers: a touch with id 0 at
    // 120.7, 45.2 reads "began 0 120,45".
    static void record(const char* phase, engine::Touch* touch) {
        const engine::Point& p = touch->getLocation();
        host().push_back(std::string(phase) + " " + std::to_string(touch->getID()) + " " +
                         std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
};

// Runs in place of the game's own application, with one scene holding only the HostProbe. The
// launch is noted in calls(), the later changes of state in host().
class CountingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override {
        // Read during the launch itself, so the entry shows the frame size that was already set by
        // then.
        const engine::Size& frame = engine::Director::getInstance()->getFrameSize();
        calls().push_back("launched " + std::to_string(static_cast<int>(frame.width)) + "x" +
                          std::to_string(static_cast<int>(frame.height)));
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(HostProbe::create());
        engine::Director::getInstance()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { host().push_back("background"); }
    void applicationWillEnterForeground() override { host().push_back("foreground"); }
};

std::string skipped(bool found) {
    return found ? "called" : "skipped";
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_velmora2Tarnwick_test_TestHooks_install(JNIEnv*, jclass) {
    capture() = new engine::LogCapture();
    ClientNatives::setInstance(std::make_shared<RecordingNatives>());
    // The factory only describes how to make the application; the object is created when the
    // factory is called. A launch that came before this line would not use it.
    GameLauncher::setFactory([] { return std::make_unique<CountingApp>(); });
}

// All recorded calls come first and the captured log lines after them, marked "log ", so the text
// does not show how calls and log lines followed each other in time.
JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_TestHooks_calls(JNIEnv* env, jclass) {
    std::string joined;
    for (const std::string& call : calls()) joined += call + "\n";
    for (const std::string& line : capture()->lines()) joined += "log " + line + "\n";
    return JniBridge::stringToJstring(env, joined);
}

JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_TestHooks_host(JNIEnv* env, jclass) {
    std::string joined;
    for (const std::string& event : host()) joined += event + "\n";
    // The frame count is taken at the moment of reading and closes the text without a line break.
    joined += "frames " + std::to_string(engine::Director::getInstance()->getTotalFrames());
    return JniBridge::stringToJstring(env, joined);
}

JNIEXPORT jstring JNICALL Java_org_velmora2Tarnwick_test_TestHooks_exerciseBridge(JNIEnv* env, jclass,
                                                                                  jstring text) {
    // The text goes from Java to a C++ string and back before openUrl gets it, so a conversion
    // error in either direction shows in what Java receives.
    std::string url = JniBridge::jstringToString(env, text);
    jstring urlText = JniBridge::stringToJstring(env, url);
    JniBridge::callStaticVoidMethod(kActivity, "openUrl", "(Ljava/lang/String;)V", urlText);
    env->DeleteLocalRef(urlText);

    std::string uuid;
    JniBridge::callStaticStringMethod(kActivity, "getDeviceUUid", uuid);

    jobject active = JniBridge::callStaticObjectMethod(kActivity, "getMainActive", "()Ljava/lang/Object;");
    jstring role = JniBridge::stringToJstring(env, "Hero");
    jstring user = JniBridge::stringToJstring(env, "10001");
    jstring server = JniBridge::stringToJstring(env, "3");
    jstring serverName = JniBridge::stringToJstring(env, "Server 3");
    JniBridge::callVoidMethod(active, kActivity, "onSetPayUser",
                              "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                              role, user, server, serverName);
    jstring order = JniBridge::stringToJstring(env, "GPA.1");
    jstring product = JniBridge::stringToJstring(env, "gem_pack_1");
    // The price passes through float first, as the Java parameter is one (F), and is then widened:
    // C++ passes a float as a double through variable arguments, and JNI reads it as such. 1234 /
    // 100.0 arrives as the float nearest to 12.34.
    JniBridge::callVoidMethod(active, kActivity, "onPay", "(Ljava/lang/String;Ljava/lang/String;F)V", order,
                              product, static_cast<jdouble>(static_cast<float>(1234 / 100.0)));
    // The casts give the list a single element type, which the loop needs. The activity object is
    // in it too, since an object returned through JNI is a local reference like the strings.
    for (jobject local : {static_cast<jobject>(role), static_cast<jobject>(user),
                          static_cast<jobject>(server), static_cast<jobject>(serverName),
                          static_cast<jobject>(order), static_cast<jobject>(product), active}) {
        env->DeleteLocalRef(local);
    }

    // A failed JNI lookup leaves a Java exception pending, and most JNI calls are not allowed
    // until it is cleared. The missing method and the missing class below test how the bridge
    // copes with that.
    bool method = JniBridge::callStaticVoidMethod(kActivity, "noSuchMethod", "()V");
    engine::JniMethodInfo info;
    bool type = JniBridge::getStaticMethodInfo(info, "org/velmora2Tarnwick/example/NoSuchClass", "openUrl",
                                               "(Ljava/lang/String;)V");
    // The exception check comes after both failed lookups and before the string for Java is made,
    // so "pending=none" means that neither lookup left one behind.
    std::string report = "uuid=" + uuid + "|missingMethod=" + skipped(method) +
                         "|missingClass=" + skipped(type) +
                         "|pending=" + (env->ExceptionCheck() ? "exception" : "none");
    return JniBridge::stringToJstring(env, report);
}

}  // extern "C"
