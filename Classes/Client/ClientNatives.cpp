/*
 * Keeps the single installed ClientNatives object in a function-local static and hands it out as a
 * non-owning pointer.
 */
#include "Client/ClientNatives.h"

namespace {

std::shared_ptr<ClientNatives>& installed() {
    static std::shared_ptr<ClientNatives> s_natives;
    return s_natives;
}

}  // namespace

void ClientNatives::setInstance(std::shared_ptr<ClientNatives> natives) {
    installed() = std::move(natives);
}

ClientNatives* ClientNatives::getInstance() {
    return installed().get();
}
