#pragma once

// Asks the Java activity for the advertising id; the attribution SDK's
// wrapper hands it back through its native call-back.
class GaidHelper {
public:
    // Calls the activity's static "getGaid"; nothing when Java lacks it.
    static void getGaid();
};
