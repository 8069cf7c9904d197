#pragma once

#include <string>

#include "NetWork/INetWorkClient.h"

// What the duel transports need of the client logic besides delivery: the
// relay's verdicts on the opponent and on the relay connection itself, and
// the relay host of the chosen game server.
class IDuelClient : public INetWorkClient {
public:
    virtual void enemyLostConnect() = 0;
    virtual void hostNotExist() = 0;
    // The connection to the relay is gone (the client logic's leavePVPWithError).
    virtual void relayConnectionLost() = 0;
    virtual std::string getPVPServerHost() const = 0;
};
