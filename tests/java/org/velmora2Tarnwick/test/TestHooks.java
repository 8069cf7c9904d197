package org.velmora2Tarnwick.test;

/** Natives of the test's own library, which installs recording seams in the game library. */
final class TestHooks {
    /** Installs a recording client and an application factory that counts launches; captures the log. */
    static native void install();

    /** What the recording client and the application saw, then the captured log lines, one a line. */
    static native String calls();

    /** What the scene the application shows saw of the host: touches, keys, pauses, then the frame count. */
    static native String host();

    /** Drives the library's JNI bridge against the activity class; returns what the bridge reported. */
    static native String exerciseBridge(String text);
}
