#pragma once

// The advertising SDK's start-up; this build has no advertising SDK.
class AdManager {
public:
    static AdManager* getInstance();
    virtual ~AdManager() = default;

    // 1: started.
    virtual int initAdSdk() { return 1; }

protected:
    AdManager() = default;
};
