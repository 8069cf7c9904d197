/*
 * Passes a store order to whichever payer is installed, by default the Java bridge. pay, setPayer
 * and reset all work on the one function object that payer() holds, so a replacement stays in
 * force for every later order until reset.
 */
#include "Client/ShopScene/StorePayment.h"

#include <initializer_list>

#include "Client/JavaActivity.h"
#include "platform/jni/JniBridge.h"

namespace {

using engine::JniBridge;

bool payThroughJava(const StorePayment::Order& order) {
    JNIEnv* env = JniBridge::getEnv();
    if (!env) return false;
    jobject activity = JniBridge::callStaticObjectMethod(JavaActivity::kClass, "getMainActive",
                                                         StorePayment::kGetMainActiveSignature);
    if (!activity) return false;
    jstring name = JniBridge::stringToJstring(env, order.roleName);
    jstring user = JniBridge::stringToJstring(env, order.userId);
    jstring serverId = JniBridge::stringToJstring(env, order.serverId);
    jstring serverName = JniBridge::stringToJstring(env, order.serverName);
    // The player must be named before the order is sent; if this call fails, paid stays false and
    // onPay is skipped.
    bool paid =
        JniBridge::callVoidMethod(activity, JavaActivity::kClass, "onSetPayUser",
                                  StorePayment::kSetPayUserSignature, name, user, serverId, serverName);
    jstring orderId = JniBridge::stringToJstring(env, order.orderId);
    jstring productId = JniBridge::stringToJstring(env, order.productId);
    // Floats travel through the variadic call as doubles.
    if (paid)
        paid = JniBridge::callVoidMethod(activity, JavaActivity::kClass, "onPay", StorePayment::kPaySignature,
                                         orderId, productId, static_cast<jdouble>(order.price));
    // Runs whether or not the calls succeeded, since JNI local references otherwise pile up until
    // control returns to Java.
    for (jobject local : std::initializer_list<jobject>{name, user, serverId, serverName, orderId, productId})
        env->DeleteLocalRef(local);
    env->DeleteLocalRef(activity);
    return paid;
}

StorePayment::Payer& payer() {
    // Built on first use and returned by reference, so assigning to payer() replaces it.
    static StorePayment::Payer s_payer = payThroughJava;
    return s_payer;
}

}  // namespace

bool StorePayment::pay(const Order& order) {
    return payer()(order);
}

void StorePayment::setPayer(Payer newPayer) {
    payer() = std::move(newPayer);
}

void StorePayment::reset() {
    payer() = payThroughJava;
}
