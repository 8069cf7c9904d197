#pragma once

#include <memory>

class GameEvent;

// The transport between the client side and the embedded server: in-process
// (type 0) or through the duel relay (type 2).
class INetWork {
public:
    virtual ~INetWork() = default;
    virtual int getNetWorkType() = 0;
    virtual void sentToServer(const std::shared_ptr<GameEvent>& event) = 0;
    virtual void sentToClient(const std::shared_ptr<GameEvent>& event, int pid) = 0;
    virtual void tick(unsigned long t) = 0;
    virtual bool isConnect() = 0;
    virtual void onExit() = 0;
};
