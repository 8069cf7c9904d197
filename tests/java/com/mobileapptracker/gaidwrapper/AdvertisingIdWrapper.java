package com.mobileapptracker.gaidwrapper;

/** The attribution SDK's wrapper, which hands the advertising id to the library. */
public final class AdvertisingIdWrapper {
    public static native void nativeRetrievedGAID(String advertisingId, boolean limitAdTracking);
}
