/*
 * Starts the advertising id request by calling into Java once.
 */
#include "Client/GaidHelper.h"

#include "Client/JavaActivity.h"
#include "platform/jni/JniBridge.h"

void GaidHelper::getGaid() {
    engine::JniBridge::callStaticVoidMethod(JavaActivity::kClass, "getGaid", "()V");
}
