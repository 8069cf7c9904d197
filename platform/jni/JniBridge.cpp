/*
 * Lets C++ code call Java methods by name and carries strings across. Each call obtains the
 * current thread's environment, looks up class and method, invokes it, clears a pending exception
 * and releases the class reference. Failures come back as false, null or an empty string, and Java
 * exceptions raised by lookups and calls made here are cleared, because most JNI functions must
 * not be called while one is pending.
 */
#include "platform/jni/JniBridge.h"

#include "platform/jni/Utf16.h"

namespace engine {

// While this is null, getEnv returns null and every lookup fails quietly.
JavaVM* JniBridge::s_vm = nullptr;

// An environment is valid only on its own thread, so it is asked for on each lookup and must not
// be handed to another thread.
JNIEnv* JniBridge::getEnv() {
    if (!s_vm) return nullptr;
    void* env = nullptr;
    jint status = s_vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_EDETACHED && s_vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    // After a successful attach, status still holds JNI_EDETACHED, so that value passes here;
    // other errors, such as an unsupported version, do not.
    if (status != JNI_OK && status != JNI_EDETACHED) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// Returns true when an exception was pending, after printing it to the log.
bool JniBridge::clearException(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

// On success info holds a local reference to the class, which the caller must delete. On failure
// info is unchanged and nothing is left to release.
bool JniBridge::find(JniMethodInfo& info, const char* className, const char* methodName,
                     const char* signature, bool isStatic) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass type = env->FindClass(className);
    if (!type) {
        // A failed lookup leaves a Java exception pending; it is cleared without printing, as the
        // false result reports it.
        env->ExceptionClear();
        return false;
    }
    jmethodID method = isStatic ? env->GetStaticMethodID(type, methodName, signature)
                                : env->GetMethodID(type, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        env->DeleteLocalRef(type);
        return false;
    }
    info = JniMethodInfo{env, type, method};
    return true;
}

bool JniBridge::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    return find(info, className, methodName, signature, true);
}

bool JniBridge::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    return find(info, className, methodName, signature, false);
}

// Java strings are UTF-16; the game's are UTF-8. Converting ourselves
// (rather than through the VM's "modified UTF-8") keeps characters beyond
// the basic plane, such as emoji in names and chat, intact both ways.
std::string JniBridge::jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    // Lengths here count UTF-16 units, not characters: one emoji outside the basic plane takes
    // two.
    jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (clearException(env)) return "";
    return Utf16::toUtf8(units);
}

jstring JniBridge::stringToJstring(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string units = Utf16::fromUtf8(text);
    // The result is a new local reference owned by the caller.
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

bool JniBridge::callStaticStringMethod(const char* className, const char* methodName, std::string& result) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, "()Ljava/lang/String;")) return false;
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID));
    // The exception must be cleared before the string is read. A null string gives an empty result
    // but still true, since false means that the method could not be looked up.
    clearException(info.env);
    result = jstringToString(info.env, text);
    if (text) info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    return true;
}

jobject JniBridge::callStaticObjectMethod(const char* className, const char* methodName,
                                          const char* signature) {
    JniMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) return nullptr;
    jobject object = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    // After an exception the returned value has no meaning, so it is replaced by null. Otherwise
    // the caller receives a local reference to release.
    if (clearException(info.env)) object = nullptr;
    info.env->DeleteLocalRef(info.classID);
    return object;
}

}  // namespace engine
