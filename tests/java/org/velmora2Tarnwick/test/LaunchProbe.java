package org.velmora2Tarnwick.test;

/** Natives of the launch round trip's own library. */
final class LaunchProbe {
    /** The window and design sizes, the application, its transport, its player, its first scene, paused. */
    static native String report();

    /** The game library's request for the advertising id ("getGaid" on the activity). */
    static native void askGaid();
}
