package org.velmora2Tarnwick.test;

import java.util.ArrayList;
import java.util.List;
import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * The activity takes the payment channel chosen first through "isUseMyCard"
 * from the launched client logic, on a server that mixes the channels.
 * Arguments: the game library, then the probe library.
 */
public final class PaymentRoundTrip {
    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        PaymentProbe.install();
        GameRenderer.nativeInit(960, 640);
        PaymentProbe.queue("10");
        List<String> seen = new ArrayList<>();
        seen.add(velmora2.isUseMyCard() + " " + PaymentProbe.pending());
        seen.add(velmora2.isUseMyCard() + " " + PaymentProbe.pending());
        seen.add(velmora2.isUseMyCard() + " " + PaymentProbe.pending());

        // The card payment queued first, then the store; nothing pending is the store.
        List<String> expected = List.of("1 server=3 pending=0", "0 server=3 pending=", "0 server=3 pending=");
        boolean ok = seen.equals(expected);
        if (!ok) {
            System.err.println("FAILED: " + seen);
        }
        System.out.println("PaymentRoundTrip: " + (ok ? "passed" : "failed"));
        System.exit(ok ? 0 : 1);
    }
}
