package org.velmora2Tarnwick.test;

import org.velmora2Tarnwick.example.GameRenderer;
import org.velmora2Tarnwick.example.velmora2;

/**
 * The activity hears of a new character and of a login with the selected
 * server's id and the user id. Arguments: the game library, then the probe
 * library.
 */
public final class LoginRoundTrip {
    public static void main(String[] args) {
        System.load(args[0]);
        System.load(args[1]);

        LoginProbe.install();
        GameRenderer.nativeInit(960, 640);
        String report = LoginProbe.createRole();

        boolean ok = report.startsWith("server=7 ")
                && velmora2.calls.contains("onRegist:7,10001")
                && velmora2.calls.indexOf("onRegist:7,10001") < velmora2.calls.indexOf("onLogin:7,10001")
                && velmora2.calls.stream().filter(c -> c.startsWith("onRegist:")).count() == 1;
        if (!ok) {
            System.err.println("FAILED: " + report + " " + velmora2.calls);
        }
        System.out.println("LoginRoundTrip: " + (ok ? "passed" : "failed"));
        System.exit(ok ? 0 : 1);
    }
}
