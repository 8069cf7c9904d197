#pragma once

#include <memory>

class GameEvent;
class Role;

// What the hero's records and the quests need of the client logic: the local
// player's role, its local event bus, the level-up count and the campaign
// progress. The client logic installs itself; without one these reads give
// nothing and the notices go nowhere.
class IClientLogic {
public:
    virtual ~IClientLogic() = default;

    virtual std::shared_ptr<Role> getLocalRole() = 0;
    virtual void notifyLocal(const std::shared_ptr<GameEvent>& event) = 0;
    // Levels gained by the last experience grant.
    virtual void setLevelsGained(int levels) = 0;
    // The highest cleared map id of a difficulty: 1 normal, 2 hard, 3 elite.
    virtual int getFinished(int difficulty) = 0;

    static IClientLogic* getInstance();
    // Not owned; null removes the instance.
    static void setInstance(IClientLogic* logic);
};
