/*
 * Holds one process-wide pointer, null until a client logic is installed.
 */
#include "Model/IClientLogic.h"

namespace {
IClientLogic* s_instance = nullptr;
}

IClientLogic* IClientLogic::getInstance() {
    return s_instance;
}

void IClientLogic::setInstance(IClientLogic* logic) {
    s_instance = logic;
}
