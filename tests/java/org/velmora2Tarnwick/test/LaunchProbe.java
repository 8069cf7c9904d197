package org.velmora2Tarnwick.test;

/** Natives of the launch round trip's own library. */
final class LaunchProbe {
    /** The window and design sizes, the application, its transport, its player and its first scene. */
    static native String report();

    /** Runs frames of the game library's director. */
    static native void frames(int count);
}
