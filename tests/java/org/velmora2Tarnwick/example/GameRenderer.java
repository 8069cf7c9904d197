package org.velmora2Tarnwick.example;

/** The renderer's natives, called on the GL thread. */
public final class GameRenderer {
    /** For every new GL surface. */
    public static native void nativeInit(int width, int height);

    /** Once per frame. */
    public static native void nativeRender();

    /** A finger's id and its point in window pixels, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    /** An Android key code; true when the library took the key. */
    public static native boolean nativeKeyDown(int keyCode);

    public static native void nativeOnPause();

    public static native void nativeOnResume();
}
