package org.velmora2Tarnwick.test;

import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * Starts the game library as the activity does: the renderer's first surface
 * launches the application object; a re-created surface changes nothing.
 * Arguments: the game library, then the probe library.
 */
public final class LaunchRoundTrip {
    private static int passed;
    private static int failed;

    private static void check(boolean ok, String what) {
        if (ok) {
            passed++;
        } else {
            failed++;
            System.err.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        GameRenderer.nativeInit(1136, 640);
        String launched = LaunchProbe.report();
        check(launched.startsWith("frame=1136x640 design=1136x640 app=") && !launched.contains(" app=0 "),
                "the first surface launches the application: " + launched);
        check(launched.endsWith(" transport=none scene=other"), "no transport and no scene before a frame: " + launched);

        GameRenderer.nativeRender();
        String running = LaunchProbe.report();
        check(running.endsWith(" transport=local player=entered scene=splash"),
                "after a frame: the in-process transport, its player, the splash: " + running);

        GameRenderer.nativeInit(1024, 768);
        String again = LaunchProbe.report();
        check(again.equals(running), "a re-created surface changes nothing: " + again);
        check(velmora2.isUseMyCard() == 0, "the client logic answers the payment-channel query");

        GameRenderer.nativeOnPause();
        check(LaunchProbe.report().equals(running + " paused"), "the background pauses the director");
        GameRenderer.nativeOnResume();
        check(LaunchProbe.report().equals(running), "the foreground resumes it");

        // This activity has no "getGaid": the call is skipped, and no Java
        // exception is left to throw here.
        LaunchProbe.askGaid();

        System.out.println("LaunchRoundTrip: " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
