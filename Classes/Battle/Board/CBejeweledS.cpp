/*
 * Makes stones by pairing a table row with a fresh object id. Both factories end in
 * bejeweledWithTableTID, which looks the row up before it draws from the shared counter, so an
 * unknown TID uses up no id.
 */
#include "Battle/Board/CBejeweledS.h"

#include "Battle/Board/CBejeweledTableMap.h"
#include "platform/base/Random.h"

namespace {
// Process-wide: ids run 1, 2, ... 1000000 and then start again at 1.
int s_oidCounter = 0;
constexpr int kMaxOID = 1000000;

int nextOID() {
    if (s_oidCounter > kMaxOID - 1) s_oidCounter = 0;
    return ++s_oidCounter;
}

constexpr int kFirstPlainTID = 8;
constexpr int kPlainKinds = 6;
constexpr int kDemoPlainKinds = 5;
}  // namespace

CBejeweledS CBejeweledS::bejeweledWithTableTID(int tid) {
    const CBejeweledTable* type = CBejeweledTableMap::getInstance().find(tid);
    if (!type) return {};
    return {nextOID(), type};
}

CBejeweledS CBejeweledS::bejeweledWithRand(int demo) {
    int kinds = demo ? kDemoPlainKinds : kPlainKinds;
    // Remainders 0 to 5 give TIDs 8 to 13, the last being gray; the demo modulus of 5 stops at 12.
    return bejeweledWithTableTID(kFirstPlainTID + static_cast<int>(engine::Random::next() % kinds));
}

int CBejeweledS::getOIDCounter() {
    return s_oidCounter;
}

void CBejeweledS::resetOIDCounter(int value) {
    s_oidCounter = value;
}
