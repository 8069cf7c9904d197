/*
 * Checks a link's scheme and passes http and https links to one replaceable handler, which starts
 * out as a JNI call to a static Java method. The handler's own answer is dropped, so callers learn
 * only whether the link was passed on.
 */
#include "Client/CommonUI/UrlOpener.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Log.h"
#include "platform/jni/JniBridge.h"

namespace {

constexpr const char* kActivityClass = "org/velmora2Tarnwick/example/velmora2";

bool openThroughJava(const std::string& url) {
    JNIEnv* env = engine::JniBridge::getEnv();
    if (!env) return false;
    jstring text = engine::JniBridge::stringToJstring(env, url);
    bool called =
        engine::JniBridge::callStaticVoidMethod(kActivityClass, "openUrl", "(Ljava/lang/String;)V", text);
    // Local references pile up in native code that does not return to Java, so each call drops its
    // own.
    env->DeleteLocalRef(text);
    return called;
}

UrlOpener::Opener& opener() {
    static UrlOpener::Opener s_opener = openThroughJava;
    return s_opener;
}

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values other than EOF, and a plain char may be
               // negative, hence the cast.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

bool UrlOpener::isWebLink(const std::string& url) {
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

bool UrlOpener::openIfWebLink(const std::string& url) {
    if (url.empty()) return false;
    if (!isWebLink(url)) {
        engine::log("link refused, not a web link: %s", url.c_str());
        return false;
    }
    opener()(url);
    return true;
}

void UrlOpener::setOpener(Opener newOpener) {
    opener() = std::move(newOpener);
}

void UrlOpener::reset() {
    opener() = openThroughJava;
}
