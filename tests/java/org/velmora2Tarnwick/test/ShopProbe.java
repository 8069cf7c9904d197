package org.velmora2Tarnwick.test;

/** Natives of the shop round trip's own library. */
final class ShopProbe {
    /** Scripted web answers for the game library; before the launch. */
    static native void install();

    /** Logs the player in on the scripted server and pushes the shop; returns tile 1's middle, "x y" in window pixels. */
    static native String openShop();

    /** Lets the held answers through; later ones come at once. */
    static native void releaseAnswers();

    /** What was sent and shown: purchases, order polls, store confirmations, the shown diamonds. */
    static native String report();
}
