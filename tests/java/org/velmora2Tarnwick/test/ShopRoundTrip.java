package org.velmora2Tarnwick.test;

import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * A cash tile of the shop tapped twice while its purchase's answer is held
 * back buys once;
 * the store order reaches the activity (getMainActive, onSetPayUser, onPay
 * with 4.99) once, is polled every 626 frames until it is credited, and the
 * store's confirmation goes to the game server. Arguments: the game library,
 * then the probe library.
 */
public final class ShopRoundTrip {
    private static final int FRAMES_PER_POLL = 626;

    private static void frames(int count) {
        for (int k = 0; k < count; ++k) {
            GameRenderer.nativeRender();
        }
    }

    private static void tap(float x, float y) {
        GameRenderer.nativeTouchesBegin(0, x, y);
        GameRenderer.nativeTouchesEnd(0, x, y);
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        ShopProbe.install();
        GameRenderer.nativeInit(960, 640);
        String[] tile = ShopProbe.openShop().split(" ");
        float x = Float.parseFloat(tile[0]);
        float y = Float.parseFloat(tile[1]);
        tap(x, y);
        frames(1);
        tap(x, y);
        frames(1);
        String afterTaps = ShopProbe.report();
        ShopProbe.releaseAnswers();
        frames(2);
        long pays = velmora2.calls.stream().filter(c -> c.startsWith("onPay:")).count();
        frames(FRAMES_PER_POLL);
        String firstPoll = ShopProbe.report();
        frames(FRAMES_PER_POLL + 2);
        String credited = ShopProbe.report();
        frames(2 * FRAMES_PER_POLL);
        velmora2.googlePlayPayOk("GPA.1", "{\"orderId\":\"GPA.1\"}", "c2lnbg==");
        frames(2);
        String done = ShopProbe.report();

        boolean ok = afterTaps.startsWith("buy=1 ")
                && pays == 1
                && velmora2.calls.indexOf("getMainActive") >= 0
                && velmora2.calls.indexOf("getMainActive") < velmora2.calls.indexOf("onSetPayUser:Aldric,10001,3,Tarnwick")
                && velmora2.calls.indexOf("onSetPayUser:Aldric,10001,3,Tarnwick") < velmora2.calls.indexOf("onPay:GPA.1,diamonds_499,4.99")
                && firstPoll.startsWith("buy=1 poll=1 ")
                && credited.equals("buy=1 poll=2 confirm=0 diamonds=560")
                && done.equals("buy=1 poll=2 confirm=1 diamonds=560");
        if (!ok) {
            System.err.println("FAILED: " + afterTaps + " | " + firstPoll + " | " + credited + " | " + done + " | "
                    + velmora2.calls);
        }
        System.out.println("ShopRoundTrip: " + (ok ? "passed" : "failed"));
        System.exit(ok ? 0 : 1);
    }
}
