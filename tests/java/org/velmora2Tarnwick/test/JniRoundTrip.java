package org.velmora2Tarnwick.test;

import com.mobileapptracker.MobileAppTracker;
import com.mobileapptracker.gaidwrapper.AdvertisingIdWrapper;
import java.util.Arrays;
import java.util.List;
import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * Loads the game library as the activity does and calls its natives.
 * Arguments: the game library, then optionally the test hooks library.
 * Without hooks the natives must be safe and neutral; with them they must
 * reach the client and start the application once.
 */
public final class JniRoundTrip {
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

    private static void callNatives() {
        velmora2.googlePlayPayOk("GPA.1234-5678", "{\"orderId\":\"GPA.1234-5678\"}", "c2lnbmF0dXJl");
        velmora2.onPayOk("order-7", "b", "c", "12.5", "3", "f");
        GameRenderer.nativeInit(1136, 640);
        GameRenderer.nativeInit(1024, 768);
        AdvertisingIdWrapper.nativeRetrievedGAID("38400000-8cf0-11bd-b23e-10b96e4ef00d", true);
        check(MobileAppTracker.calls.equals(List.of("38400000-8cf0-11bd-b23e-10b96e4ef00d,true")),
                "the advertising id reaches the tracker unchanged: " + MobileAppTracker.calls);
    }

    /** What the host does once the surface exists: frames, a tap and a drag, the keys, background and back. */
    private static void driveHost() {
        for (int frame = 0; frame < 3; frame++) {
            GameRenderer.nativeRender();
        }
        GameRenderer.nativeTouchesBegin(0, 568f, 160f);
        GameRenderer.nativeTouchesEnd(0, 568f, 160f);
        GameRenderer.nativeTouchesBegin(1, 188f, 590f);
        GameRenderer.nativeTouchesMove(1, 198f, 580f);
        GameRenderer.nativeTouchesCancel(1, 198f, 580f);
        check(GameRenderer.nativeKeyDown(4), "the back key is taken");
        check(!GameRenderer.nativeKeyDown(24), "a volume key is left to the system");
        GameRenderer.nativeOnPause();
        GameRenderer.nativeOnResume();
        GameRenderer.nativeRender();
    }

    private static void bare() {
        callNatives();
        check(velmora2.isUseMyCard() == 0, "without a client the payment channel is the store (0)");
        driveHost();
    }

    private static void hooked(String hooksLibrary) {
        System.load(hooksLibrary);
        TestHooks.install();
        callNatives();
        check(velmora2.isUseMyCard() == 1, "the first pending channel choice");
        check(velmora2.isUseMyCard() == 0, "the next pending channel choice");
        List<String> calls = Arrays.asList(TestHooks.calls().split("\n"));
        List<String> expected = List.of(
                "googlePlayPayOk GPA.1234-5678|{\"orderId\":\"GPA.1234-5678\"}|c2lnbmF0dXJl",
                "onPayOk order-7|b|c|12.5|3|f",
                "launched 1136x640",
                "isSelectMyCardPay 1",
                "isSelectMyCardPay 0",
                "log googlePlayPayOk start",
                "log googlePlayPayOk char",
                "log googlePlayPayOk end",
                "log onArrivePointOk start",
                "log onArrivePointOk end",
                "log isUseMyCard start",
                "log isUseMyCard ok[1]",
                "log isUseMyCard start",
                "log isUseMyCard ok[0]");
        check(calls.equals(expected), "natives reach the client, one launch, the log lines:\n" + calls);

        driveHost();
        List<String> host = Arrays.asList(TestHooks.host().split("\n"));
        List<String> expectedHost = List.of(
                "began 0 480,480",
                "ended 0 480,480",
                "began 1 100,50",
                "moved 1 110,60",
                "cancelled 1 110,60",
                "back",
                "background",
                "foreground",
                "frames 4");
        check(host.equals(expectedHost), "the host's frames, touches in design points, keys and pauses:\n" + host);

        velmora2.deviceUuid = "device-\u00e9\ud83d\ude00";
        String report = TestHooks.exerciseBridge("http://example.test/vote?name=\u9b54\u6cd5\ud83d\ude00");
        check(report.equals("uuid=device-\u00e9\ud83d\ude00|missingMethod=skipped|missingClass=skipped|pending=none"),
                "what the bridge reported: " + report);
        List<String> activity = List.of(
                "openUrl:http://example.test/vote?name=\u9b54\u6cd5\ud83d\ude00",
                "getDeviceUUid",
                "getMainActive",
                "onSetPayUser:Hero,10001,3,Server 3",
                "onPay:GPA.1,gem_pack_1,12.34");
        check(velmora2.calls.equals(activity), "the bridge's calls on the activity: " + velmora2.calls);
    }

    public static void main(String[] args) {
        System.load(args[0]);
        if (args.length > 1) {
            hooked(args[1]);
        } else {
            bare();
        }
        System.out.println("JniRoundTrip: " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
