package org.velmora2Tarnwick.test;

/** Natives of the payment round trip's own library. */
final class PaymentProbe {
    /** Scripted web answers for the game library; before the launch. */
    static native void install();

    /** Selects the server that mixes the channels and queues the choices ('1' card payment, '0' store). */
    static native void queue(String choices);

    /** The selected server and the choices still pending. */
    static native String pending();
}
