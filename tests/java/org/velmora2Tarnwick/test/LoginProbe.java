package org.velmora2Tarnwick.test;

/** Natives of the login round trip's own library. */
final class LoginProbe {
    /** Scripted web answers for the game library; before the launch. */
    static native void install();

    /** A role creation on the role-class screen, answered 0, then the player data's login notice. */
    static native String createRole();
}
