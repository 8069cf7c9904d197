package org.velmora2Tarnwick.example;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the game's activity: its natives, and a record of the calls the library makes. */
public final class velmora2 {
    public static final List<String> calls = new ArrayList<>();
    private static final velmora2 mainActive = new velmora2();
    public static String deviceUuid = "";

    public static native void googlePlayPayOk(String snId, String purchaseInfo, String signature);

    public static native void onPayOk(String s1, String s2, String s3, String s4, String s5, String s6);

    public static native int isUseMyCard();

    public static void openUrl(String url) {
        calls.add("openUrl:" + url);
    }

    public static String getDeviceUUid() {
        calls.add("getDeviceUUid");
        return deviceUuid;
    }

    public static void onLogin(String serverId, String userId) {
        calls.add("onLogin:" + serverId + "," + userId);
    }

    public static void onRegist(String serverId, String userId) {
        calls.add("onRegist:" + serverId + "," + userId);
    }

    public static Object getMainActive() {
        calls.add("getMainActive");
        return mainActive;
    }

    public void onSetPayUser(String roleName, String userId, String serverId, String serverName) {
        calls.add("onSetPayUser:" + roleName + "," + userId + "," + serverId + "," + serverName);
    }

    public void onPay(String orderId, String productId, float price) {
        calls.add("onPay:" + orderId + "," + productId + "," + price);
    }
}
