#pragma once

#include <jni.h>

#include <string>

namespace engine {

// A Java method found through the bridge. classID is a local reference the
// finder of the method owns (JniBridge's calls delete it).
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

// The native side of JNI: the Java VM kept from JNI_OnLoad, method lookup
// and calls, string conversion. A missing class or method is "not found",
// never a pending Java exception: callers skip the call. A Java exception
// thrown by a called method is cleared too. Local references made here are
// deleted here, except those handed back to the caller (classID, returned
// objects and strings from stringToJstring).
class JniBridge {
public:
    static void setJavaVM(JavaVM* vm) { s_vm = vm; }
    static JavaVM* getJavaVM() { return s_vm; }
    // The calling thread's environment, attaching the thread when needed;
    // null without a VM.
    static JNIEnv* getEnv();

    // Class names in slash form ("org/velmora2Tarnwick/example/velmora2").
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature);

    // "" for a null string.
    static std::string jstringToString(JNIEnv* env, jstring text);
    // A new local reference.
    static jstring stringToJstring(JNIEnv* env, const std::string& text);

    // Static calls; false when the method cannot be found.
    template <class... Args>
    static bool callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     Args... args);
    static bool callStaticStringMethod(const char* className, const char* methodName, std::string& result);
    // A local reference, or null.
    static jobject callStaticObjectMethod(const char* className, const char* methodName,
                                          const char* signature);
    // An instance call on `object`, looked up on the named class.
    template <class... Args>
    static bool callVoidMethod(jobject object, const char* className, const char* methodName,
                               const char* signature, Args... args);

    // True when a Java exception was pending; it is then described on
    // stderr and cleared.
    static bool clearException(JNIEnv* env);

    // Tests: forgets the VM.
    static void reset() { s_vm = nullptr; }

private:
    static bool find(JniMethodInfo& info, const char* className, const char* methodName,
                     const char* signature, bool isStatic);

    static JavaVM* s_vm;
};

template <class... Args>
bool JniBridge::callStaticVoidMethod(const char* className, const char* methodName, const char* signature,
                                     Args... args) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) return false;
    info.env->CallStaticVoidMethod(info.classID, info.methodID, args...);
    clearException(info.env);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

template <class... Args>
bool JniBridge::callVoidMethod(jobject object, const char* className, const char* methodName,
                               const char* signature, Args... args) {
    JniMethodInfo info;
    if (!object || !getMethodInfo(info, className, methodName, signature)) return false;
    info.env->CallVoidMethod(object, info.methodID, args...);
    clearException(info.env);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

}  // namespace engine
