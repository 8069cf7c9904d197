#pragma once

#include <memory>

class GameEvent;

// What a transport needs of the client logic it delivers to: the receiver of
// server messages and the player id the server gave it.
class INetWorkClient {
public:
    virtual ~INetWorkClient() = default;
    virtual void receiveServerEvent(const std::shared_ptr<GameEvent>& event) = 0;
    virtual int getLocalPlayerId() const = 0;
};
