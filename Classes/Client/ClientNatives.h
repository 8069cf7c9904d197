#pragma once

#include <memory>
#include <string>

// What the Java activity's natives hand to the client core: the store
// purchase confirmation, the payment notice and the payment-channel query.
// The client core installs its implementation (forwarding to ClientLogic's
// trampolines) at launch. Until one is installed the natives only log
// their lines and answer neutrally, so Java may call them at any time.
class ClientNatives {
public:
    virtual ~ClientNatives() = default;

    virtual void googlePlayPayOk(const std::string& snId, const std::string& purchaseInfo,
                                 const std::string& signature) = 0;
    virtual void onPayOk(const std::string& s1, const std::string& s2, const std::string& s3, float amount,
                         int count, const std::string& s6) = 0;
    // The payment channel chosen first among those pending (removed from
    // the list): 1 card payment, 0 store.
    virtual int isSelectMyCardPay() = 0;

    static void setInstance(std::shared_ptr<ClientNatives> natives);
    // Null until installed.
    static ClientNatives* getInstance();
    // Tests: none installed.
    static void reset() { setInstance(nullptr); }
};
