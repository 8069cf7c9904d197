/*
 * Hands out one shared instance, built on the first call.
 */
#include "Client/AdManager.h"

AdManager* AdManager::getInstance() {
    static AdManager s_instance;
    return &s_instance;
}
