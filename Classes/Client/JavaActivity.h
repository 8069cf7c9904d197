#pragma once

// The Java activity the library is loaded by: the class whose static
// methods the client calls through the JNI bridge.
struct JavaActivity {
    static constexpr const char* kClass = "org/velmora2Tarnwick/example/velmora2";
};
