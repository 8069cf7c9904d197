#pragma once

#include <string>

class ServerLogic;

// A part of the embedded server installed by name; it installs its request
// handlers on the server's remote bus and is ticked every frame.
class ISubSystem {
public:
    virtual ~ISubSystem() = default;
    virtual std::string getName() = 0;
    virtual void onInstall() = 0;
    virtual void tick(unsigned long t) = 0;

    void install(ServerLogic* server);

protected:
    ServerLogic* m_server = nullptr;
};
