package com.mobileapptracker;

import java.util.ArrayList;
import java.util.List;

/** Records what the library gives the attribution SDK. */
public final class MobileAppTracker {
    public static final List<String> calls = new ArrayList<>();
    private static final MobileAppTracker instance = new MobileAppTracker();

    public static MobileAppTracker getInstance() {
        return instance;
    }

    public void setGoogleAdvertisingId(String advertisingId, boolean limitAdTracking) {
        calls.add(advertisingId + "," + limitAdTracking);
    }
}
