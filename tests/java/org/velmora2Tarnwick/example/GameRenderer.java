package org.velmora2Tarnwick.example;

/** The renderer's start hook, called for every new GL surface. */
public final class GameRenderer {
    public static native void nativeInit(int width, int height);
}
