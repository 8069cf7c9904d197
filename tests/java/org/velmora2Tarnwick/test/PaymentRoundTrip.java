package org.velmora2Tarnwick.test;

import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * The activity takes the payment channel chosen first through "isUseMyCard"
 * from the launched client logic, on a server that mixes the channels.
 * Arguments: the game library, then the probe library.
 */
public final class PaymentRoundTrip {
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

        PaymentProbe.install();
        GameRenderer.nativeInit(960, 640);
        PaymentProbe.queue("10");
        check(velmora2.isUseMyCard() == 1, "the card payment queued first");
        String left = PaymentProbe.pending();
        check(left.equals("server=3 pending=0"), "the store choice is left: " + left);
        check(velmora2.isUseMyCard() == 0, "then the store");
        check(velmora2.isUseMyCard() == 0, "nothing pending: the store");
        left = PaymentProbe.pending();
        check(left.equals("server=3 pending="), "nothing left: " + left);

        System.out.println("PaymentRoundTrip: " + passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }
}
